// Slider value handling.
#include "platform/ui/UISlider.h"

#include <algorithm>
#include <cmath>

namespace iv {

void UISlider::SetValue(float newValue, bool notify) {
    // std::clamp needs its low bound first, so the limits are sorted; a slider with minValue above
    // maxValue works too.
    float v = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    if (v == value) {
        // Redrawn even when the value stays, so that changed limits or a changed direction still
        // show.
        UpdateVisuals();
        return;
    }
    value = v;
    // The visuals and the value are up to date before listeners run, so a listener may read the
    // slider or set it again.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float UISlider::NormalizedValue() const {
    // Equal limits would divide by zero. Limits given high to low still work: 15 between 20 and 10
    // is -5 / -10 = 0.5.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void UISlider::SetNormalizedValue(float t, bool notify) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f), notify);
}

void UISlider::SetFromPointer(Vec2 screen) {
    UIFrame f = RectTransform::FrameOf(gameObject());
    Vec2 c = UIFrame::ScreenToCanvas(screen);
    // The tiny floor avoids dividing by zero on a widget without size. With edges at 100 and 300,
    // a press at 150 gives 0.25, or 0.75 when reversed.
    float t = Horizontal() ? (c.x - f.Left()) / std::max(1e-6f, f.Right() - f.Left())
                           : (c.y - f.Bottom()) / std::max(1e-6f, f.Top() - f.Bottom());
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void UISlider::OnPointerDown(const PointerEventData& e) {
    UISelectable::OnPointerDown(e);
    if (Interactable()) SetFromPointer(e.position);
}

void UISlider::OnDrag(const PointerEventData& e) {
    if (Interactable()) SetFromPointer(e.position);
}

bool UISlider::OnMove(MoveDirection dir) {
    if (!Interactable()) return false;
    const bool alongAxis = Horizontal() ? (dir == MoveDirection::Left || dir == MoveDirection::Right)
                                        : (dir == MoveDirection::Up || dir == MoveDirection::Down);
    if (!alongAxis) return false;
    // Right and Up raise the value, and a reversed direction swaps that, so the handle moves the
    // way the key points.
    const bool increase = (dir == MoveDirection::Right || dir == MoveDirection::Up) != Reversed();
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    const float before = value;
    SetValue(value + (increase ? step : -step));
    // At the end of its travel the slider lets the selection move on, so it never traps it.
    return value != before;
}

void UISlider::Start() {
    UISelectable::Start();
    UpdateVisuals();
}

void UISlider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    // Writes only the coordinate along the slider; the anchors across it keep their scene values.
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the handle's two anchors meet
    // at 0.3 or 0.7.
    if (RectTransform* fill = fillRect.Get()) {
        set(fill->anchorMin, Reversed() ? 1 - t : 0);
        set(fill->anchorMax, Reversed() ? 1 : t);
    }
    if (RectTransform* handle = handleRect.Get()) {
        set(handle->anchorMin, Reversed() ? 1 - t : t);
        set(handle->anchorMax, Reversed() ? 1 - t : t);
    }
}

}  // namespace iv
