// MenuMainCoursor: on a menu button; the pointer entering the button selects it, so the keyboard
// and pad highlight follows the pointer.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/UIEventHandlers.h"

namespace iv {

class MenuMainCoursor : public Component, public IPointerEnterHandler {
public:
    ObjectRef objCoursor;  // scene data; the highlight is the selection itself

    void OnPointerEnter(const PointerEventData& e) override;
};

}  // namespace iv
