// Text entry editing.
#include "platform/ui/UIInputField.h"

#include "platform/core/EnabledComponents.h"

namespace iv {

void UIInputField::OnEnable() {
    UISelectable::OnEnable();
    EnabledComponents<UIInputField>::Of(engine()).Add(*this);
}

void UIInputField::OnDisable() {
    EnabledComponents<UIInputField>::Of(engine()).Remove(*this);
    UISelectable::OnDisable();
}

// The limit counts the characters kept, not those read: with a limit of 3, "a", a tab and "bcd"
// give "abc".
std::string UIInputField::Filtered(const std::string& value) const {
    std::string out;
    for (char c : value) {
        if (c < 32 || c > 126) continue;
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        out.push_back(c);
    }
    return out;
}

// Works without focus. Setting what is already there calls no listener; otherwise the text is
// stored and shown first, so listeners find the new value in Text().
void UIInputField::SetText(const std::string& value) {
    std::string v = Filtered(value);
    if (v == text) return;
    text = v;
    Show();
    onValueChanged.Invoke(text);
}

// Backspaces go before the typed characters: "abc" with one backspace and "d" becomes "abd". The
// edit is made on a copy, so SetText reports a frame's typing as one change, or none if the text
// ends up the same.
void UIInputField::Type(const std::string& typed, int backspaces) {
    if (!focused || !Interactable()) return;
    std::string v = text;
    for (int i = 0; i < backspaces && !v.empty(); ++i) v.pop_back();
    for (char c : typed) {
        if (c < 32 || c > 126) continue;
        if (characterLimit > 0 && static_cast<int>(v.size()) >= characterLimit) break;
        v.push_back(c);
    }
    SetText(v);
}

void UIInputField::OnSelect() {
    UISelectable::OnSelect();
    focused = Interactable();
    Show();
}

void UIInputField::OnDeselect() {
    UISelectable::OnDeselect();
    EndEdit();
}

// A click resumes an edit that Enter has ended while the field stayed selected.
void UIInputField::OnPointerClick(const PointerEventData&) {
    focused = Interactable();
    Show();
}

void UIInputField::OnSubmit() {
    if (focused) {
        EndEdit();
    } else {
        focused = Interactable();
        Show();
    }
}

bool UIInputField::OnMove(MoveDirection dir) {
    // While typing, left and right belong to the field; up and down leave it.
    return focused && (dir == MoveDirection::Left || dir == MoveDirection::Right);
}

// The check makes onEndEdit fire once per edit: leaving the field after Enter finds focused
// already false. It is cleared before the call, so a listener sees the edit as over.
void UIInputField::EndEdit() {
    if (!focused) return;
    focused = false;
    Show();
    onEndEdit.Invoke(text);
}

void UIInputField::Start() {
    UISelectable::Start();
    Show();
}

// The underscore is a cursor added only to the display and never enters text. The placeholder
// gives way as soon as the field has focus, even while it is empty.
void UIInputField::Show() {
    if (UIText* t = textComponent.Get()) t->text = focused ? text + "_" : text;
    if (UIText* p = placeholder.Get()) p->SetEnabled(text.empty() && !focused);
}

}  // namespace iv
