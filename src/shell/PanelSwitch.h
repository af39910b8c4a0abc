// PanelSwitch: bound to a button, shows one panel in place of another and moves the selection
// into it, so keys and pad go on where the eyes go.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class PanelSwitch : public Component {
public:
    ObjectRef show;
    ObjectRef hide;
    ObjectRef select;  // the widget selected once the panel shows

    void Awake() override;
    void Switch();
};

}  // namespace iv
