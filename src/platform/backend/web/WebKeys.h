// The page's keyboard in the game's terms: a KeyboardEvent's `code` (the key's place on the
// keyboard, so WASD stays put on any layout) as a Key, and its `key` (what it types) as text.
#pragma once

#include <optional>
#include <string_view>

#include "platform/input/InputState.h"

namespace iv {

class WebKeys {
public:
    // "ArrowUp", "KeyW", "Digit1", "Numpad1", "F5", "Space", "Enter" ... -> key; nullopt for keys
    // the game has no use for.
    static std::optional<Key> FromCode(std::string_view code);
    // The printable ASCII character a key press types, or nullopt (named keys such as "Enter" or
    // "Shift", anything beyond ASCII, and presses with Ctrl, Alt or Meta held, which are the
    // browser's shortcuts).
    static std::optional<char> TypedCharacter(std::string_view key, bool ctrl, bool alt, bool meta);
    // Keys the page must not also act on (scrolling with the arrows and Space, leaving the page
    // with Backspace, moving focus with Tab); every other key keeps its browser meaning.
    static bool ClaimsDefault(Key key);
};

}  // namespace iv
