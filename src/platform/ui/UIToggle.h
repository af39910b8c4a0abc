// An on/off switch: a click or Enter flips it; in a group, turning one on turns the others off.
// Its graphic (the check mark) shows while it is on.
#pragma once

#include "platform/ui/UIEvent.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UIToggleGroup.h"

namespace iv {

class UIToggle : public UISelectable, public IPointerClickHandler, public ISubmitHandler {
public:
    ComponentRef<UIToggleGroup> group;
    ComponentRef<UIGraphic> graphic;  // shown while on
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Listeners hear a change when notify is set. In a group that may not be all off, the one
    // toggle that is on stays on.
    void SetIsOn(bool value, bool notify = true);

    void OnPointerClick(const PointerEventData&) override { Flip(); }
    void OnSubmit() override { Flip(); }
    void Start() override;

private:
    void Flip() {
        if (Interactable() && IsActiveAndEnabled()) SetIsOn(!isOn);
    }
    void ShowGraphic();
    bool isOn = false;
};

}  // namespace iv
