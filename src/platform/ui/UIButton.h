// A button: a click (press and release on it) or Enter / pad A while selected calls onClick.
#pragma once

#include "platform/ui/UIEvent.h"
#include "platform/ui/UISelectable.h"

namespace iv {

class UIButton : public UISelectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnSubmit() override { Press(); }
    // Calls onClick when interactable, as a click would.
    void Press() {
        if (Interactable() && IsActiveAndEnabled()) onClick.Invoke();
    }
};

}  // namespace iv
