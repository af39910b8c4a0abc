/*
 * Turns the page's key strings into game keys and typed text, keeping no state. FromCode tries the
 * regular families first (letters, digits, function keys), working the key out from the end of the
 * string, then looks in a table of names. What matches nothing gives nullopt.
 */
#include "platform/backend/web/WebKeys.h"

namespace iv {

namespace {
// Relies on the keys of a run having consecutive values: 'D' counted from 'A' is 3, so the result
// is first + 3.
std::optional<Key> Offset(Key first, char c, char from, int count) {
    const int i = c - from;
    if (i < 0 || i >= count) return std::nullopt;
    return static_cast<Key>(static_cast<int>(first) + i);
}
}  // namespace

std::optional<Key> WebKeys::FromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key") return Offset(Key::A, code[3], 'A', 26);
    if (code.size() == 6 && code.substr(0, 5) == "Digit") return Offset(Key::Num0, code[5], '0', 10);
    if (code.size() == 7 && code.substr(0, 6) == "Numpad") return Offset(Key::Num0, code[6], '0', 10);
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // "F12" gives n = 12 and so F1 + 11; "F0" and "F13" are refused.
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        return std::nullopt;
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},      {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"Space", Key::Space},         {"Escape", Key::Escape},
        {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},   {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},          {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::LeftShift},
        {"AltLeft", Key::LeftAlt},  {"AltRight", Key::LeftAlt},
    };
    for (const auto& n : kNamed)
        if (n.code == code) return n.key;
    return std::nullopt;
}

std::optional<char> WebKeys::TypedCharacter(std::string_view key, bool ctrl, bool alt, bool meta) {
    // The size is in bytes, so this drops names such as "Enter" and also characters beyond ASCII,
    // which take two or more bytes in UTF-8.
    if (ctrl || alt || meta || key.size() != 1) return std::nullopt;
    const char c = key[0];
    if (c < 32 || c >= 127) return std::nullopt;
    return c;
}

bool WebKeys::ClaimsDefault(Key key) {
    switch (key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::Space:
        case Key::Backspace:
        case Key::Tab:
        case Key::Enter: return true;
        default: return false;
    }
}

}  // namespace iv
