// A value between minValue and maxValue set by pressing or dragging along the widget, or by the
// arrow keys while selected. The fill rectangle grows with the value and the handle follows it.
#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UISelectable.h"

namespace iv {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UISlider : public UISelectable, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    ComponentRef<RectTransform> fillRect;    // its anchors are set to cover 0 .. value
    ComponentRef<RectTransform> handleRect;  // its anchors are set to the value's place
    UIEvent<float> onValueChanged;

    float Value() const { return value; }
    // Clamped (and rounded with wholeNumbers); listeners hear a change when notify is set.
    void SetValue(float newValue, bool notify = true);
    float NormalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool OnMove(MoveDirection dir) override;
    void Start() override;

private:
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    bool Horizontal() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    float value = 0;
};

}  // namespace iv
