// Selectable state and tints.
#include "platform/ui/UISelectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace iv {

// Counts and selection are kept while disabled, so enabling again shows the tint they call for.
void UISelectable::SetInteractable(bool value) {
    interactable = value;
    RefreshTint();
}

// Null when neither exists; RefreshTint then leaves the colours alone.
UIGraphic* UISelectable::Graphic() const {
    if (UIGraphic* g = targetGraphic.Get()) return g;
    return GetComponent<UIGraphic>();
}

void UISelectable::RefreshTint() {
    UIGraphic* g = Graphic();
    if (!g) return;
    // The first match wins: with pressCount 1 and selected true, pressedColor shows until the
    // count is back at 0.
    Color tint = !interactable    ? disabledColor
                 : pressCount > 0 ? pressedColor
                 : selected       ? selectedColor
                 : hoverCount > 0 ? highlightedColor
                                  : normalColor;
    g->SetTint(tint);
}

void UISelectable::OnPointerEnter(const PointerEventData&) {
    ++hoverCount;
    RefreshTint();
}

void UISelectable::OnPointerExit(const PointerEventData&) {
    // An exit arriving after OnDisable zeroed the count would otherwise leave -1, and the next
    // enter would reach only 0, showing no highlight.
    hoverCount = std::max(0, hoverCount - 1);
    RefreshTint();
}

void UISelectable::OnPointerDown(const PointerEventData&) {
    ++pressCount;
    RefreshTint();
}

void UISelectable::OnPointerUp(const PointerEventData&) {
    pressCount = std::max(0, pressCount - 1);
    RefreshTint();
}

void UISelectable::OnSelect() {
    selected = true;
    RefreshTint();
}

void UISelectable::OnDeselect() {
    selected = false;
    RefreshTint();
}

void UISelectable::OnDisable() {
    // Hidden widgets forget pointers; they come back in their resting look.
    hoverCount = pressCount = 0;
    // selected is not reset here, so a widget still selected takes selectedColor.
    RefreshTint();
}

}  // namespace iv
