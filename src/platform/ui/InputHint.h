// Hints that name keys and pad buttons ("5: SHOP") are for those who have them: on a touch
// screen they give way to nothing or to the words for touch, and back when a key, a pad or the
// mouse is used again. The engine knows which kind of input came last (InputKinds).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"

namespace iv {

class Engine;
class UIText;

enum class InputKind { Touch, Mouse, Keys, Pad };

class InputKinds : public EngineSystem {
public:
    explicit InputKinds(Engine& engine);
    static InputKinds& Of(Engine& engine);
    // What the player used last: a finger, the mouse, the keyboard or a pad. Before any input,
    // touch on a touch screen (touchScreen) and keys elsewhere.
    InputKind Last() const { return last; }
    bool TouchLast() const { return last == InputKind::Touch; }
    // Counts the changes of kind, so hints change their text only then.
    uint64_t Changes() const { return changes; }
    void LateFrame() override;
    // Set by a backend whose screen is a touch screen (a phone's browser), before the engine.
    static inline bool touchScreen = false;

private:
    Engine& world;
    InputKind last;
    uint64_t changes = 0;
};

// On the text of a hint: shown as built for keys, pad and mouse; on touch, touchText instead,
// or nothing when there is none.
class InputHint : public Component {
public:
    std::string touchText;
    void Start() override;
    void LateUpdate() override;

private:
    void Show();
    std::string keysText;
    uint64_t shownFor = ~0ull;
};

// The hint disappears on a touch screen.
InputHint& KeysOnlyHint(UIText& text);
// The hint reads `touchText` on a touch screen.
InputHint& TouchHint(UIText& text, const std::string& touchText);

}  // namespace iv
