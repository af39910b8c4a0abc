// Base of the widgets a player operates (button, toggle, slider, input field): interactable
// flag, colour tints of its graphic for normal / highlighted / pressed / selected / disabled,
// and keyboard and pad navigation by geometry (the event system moves the selection).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/UIEventHandlers.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

class UISelectable : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    ComponentRef<UIGraphic> targetGraphic;  // tinted by state; the object's own graphic when unset
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromBytes(235, 235, 235);
    Color pressedColor = Color::FromBytes(190, 190, 190);
    Color selectedColor = Color::FromBytes(255, 220, 110);
    Color disabledColor = Color::FromBytes(160, 160, 160, 128);
    bool navigable = true;  // reachable with arrow keys and pad
    // Where a pointer presses it, from hitMin to hitMax in its own units from its pivot (y up),
    // when that is not its rectangle (a small picture with room beside it). Either way the event
    // system grows the area to its minimumTarget.
    bool customHitArea = false;
    Vec2 hitMin, hitMax;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool IsSelected() const { return selected; }
    bool IsPressed() const { return pressCount > 0; }
    bool IsHovered() const { return hoverCount > 0; }
    uint64_t CreationOrder() const { return AttachOrder(); }

    // Arrow key or pad move while selected; true when the widget used it itself (a slider
    // changing its value), false to let the selection move on.
    virtual bool OnMove(MoveDirection) { return false; }

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Start() override { RefreshTint(); }
    void OnDisable() override;

protected:
    void RefreshTint();

private:
    UIGraphic* Graphic() const;
    bool interactable = true;
    bool selected = false;
    int hoverCount = 0;  // pointers over it
    int pressCount = 0;  // pointers holding it
};

}  // namespace iv
