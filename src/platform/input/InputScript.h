// Timed input events read from a file (--input), applied to the InputState frame by frame.
//
// One event per line: "<seconds> <event> <args>", seconds of real time since start.
//   press <key> | release <key> | pointer-down <id> <x> <y> | pointer-move <id> <x> <y> |
//   pointer-up <id> <x> <y> | mouse-down <button> <x> <y> | mouse-up <button> <x> <y> |
//   mouse-move <x> <y> | wheel <amount> | pad-press <seat> <button> | pad-release <seat> <button> |
//   focus-lost | focus-gained | quit
// A pad's seat is 0 for the first pad to connect, 1 for the second; its buttons are A B X Y Back
// Start LB RB Up Down Left Right (the last four the d-pad).
// focus-lost is the window losing the focus or being minimised (the app going to the
// background), focus-gained its coming back.
// Buttons are left, right and middle; the left one is also the pointer of id -1.
// "#" starts a comment; blank lines are ignored. Pressing a letter, a digit or Space also types
// its character (a capital letter while LeftShift is held), as a keyboard does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputState.h"

namespace iv {

struct InputEvent {
    enum class Kind {
        Press,
        Release,
        PointerDown,
        PointerMove,
        PointerUp,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        PadPress,
        PadRelease,
        FocusLost,
        FocusGained,
        Quit
    };
    double time = 0;
    Kind kind = Kind::Press;
    Key key = Key::Up;
    int pointerId = 0;
    MouseButton button = MouseButton::Left;
    float x = 0;
    float y = 0;
    float amount = 0;
    int seat = 0;
    PadButton padButton = PadButton::A;
};

class InputScript {
public:
    // Parses the text; on a malformed line returns nullopt and sets error to
    // "line N: what is wrong".
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Applies, in file order, every event not yet applied whose time is at or before realTime.
    void ApplyUntil(double realTime, InputState& input);
    bool Finished() const { return next >= events.size(); }
    const std::vector<InputEvent>& Events() const { return events; }

private:
    std::vector<InputEvent> events;
    size_t next = 0;
};

}  // namespace iv
