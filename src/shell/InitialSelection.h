// InitialSelection: selects a widget when its screen starts, so the focus is there before the
// first key is pressed.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class InitialSelection : public Component {
public:
    ObjectRef select;

    void Start() override;
};

}  // namespace iv
