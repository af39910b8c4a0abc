/*
 * Remembers which kind of input was used last and fits hint labels to it. InputKinds looks at each
 * frame's input and counts changes of kind; an InputHint compares that count with the one it last
 * showed, so it rewrites its label only after a change. Start takes the label's own text as the
 * wording for everything but touch.
 */
#include "platform/ui/InputHint.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/UIText.h"

namespace iv {

InputKinds::InputKinds(Engine& engine) : world(engine), last(touchScreen ? InputKind::Touch : InputKind::Keys) {}

InputKinds& InputKinds::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<InputKinds>()) return *s;
    return engine.AddSystem(std::make_unique<InputKinds>(engine));
}

void InputKinds::LateFrame() {
    const InputState& in = world.input();
    // Later checks win: in one frame a pointer press beats the wheel, the wheel beats the pad, and
    // the pad beats keys.
    InputKind now = last;
    for (bool p : in.pressed)
        if (p) now = InputKind::Keys;
    bool pad = std::fabs(in.padX) > 0.5f || std::fabs(in.padY) > 0.5f;
    for (bool p : in.padPressed) pad = pad || p;
    if (pad) now = InputKind::Pad;
    if (in.wheel != 0) now = InputKind::Mouse;
    for (const Pointer& p : in.pointers)
        if (p.pressed) now = p.id == Pointer::kMouseId ? InputKind::Mouse : InputKind::Touch;
    if (now != last) {
        last = now;
        ++changes;
    }
}

void InputHint::Start() {
    if (auto* text = GetComponent<UIText>()) keysText = text->text;
    Show();
}

void InputHint::LateUpdate() { Show(); }

void InputHint::Show() {
    const InputKinds& kinds = InputKinds::Of(engine());
    if (kinds.Changes() == shownFor) return;
    shownFor = kinds.Changes();
    auto* text = GetComponent<UIText>();
    if (!text) return;
    const bool touch = kinds.TouchLast();
    const std::string& wanted = touch ? touchText : keysText;
    // An empty wording hides the label but leaves its old string in place.
    if (text->text != wanted && !wanted.empty()) text->text = wanted;
    text->SetEnabled(!wanted.empty());
}

InputHint& KeysOnlyHint(UIText& text) {
    auto* hint = text.gameObject().GetComponent<InputHint>();
    return hint ? *hint : text.gameObject().AddComponent<InputHint>();
}

InputHint& TouchHint(UIText& text, const std::string& touchText) {
    InputHint& hint = KeysOnlyHint(text);
    hint.touchText = touchText;
    return hint;
}

}  // namespace iv
