/*
 * Turns a text of timed input events, one per line, into a list sorted by time, and plays that
 * list into an InputState. Parse reads a line as a time, an event name and that event's arguments,
 * and gives up at the first bad line with its number in the error; Load does the same for a file.
 * ApplyUntil then moves the cursor next past the events whose time has come, so each is applied
 * once and a call with an earlier time does nothing.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/TextFiles.h"
#include "platform/core/TextNumbers.h"

namespace iv {

namespace {
// Positions and wheel amounts beyond this are no screen's: refused before they become floats.
constexpr double kLargestCoordinate = 1e6;

// Takes one word and needs all of it to be a finite number no further from 0 than limit. Streaming
// straight into a double would accept 12px as 12 and leave px for the next read. On failure out
// may already have been overwritten.
bool ReadNumber(std::istringstream& in, double& out, double limit = kLargestCoordinate) {
    std::string word;
    return (in >> word) && ParseDouble(word, out) && std::fabs(out) <= limit;
}

// The character a keyboard would type for a key, or 0: letters (capitals while LeftShift is
// held), digits and the space bar.
char TypedBy(Key key, bool shift) {
    // The arithmetic relies on A ... Z and Num0 ... Num9 each lying in a row in Key: Key::C is 2
    // past Key::A, so it gives 'a' + 2 = 'c', or 'C' with shift. Shift changes letters only.
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(Key::A)));
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9))
        return static_cast<char>('0' + (k - static_cast<int>(Key::Num0)));
    return key == Key::Space ? ' ' : 0;
}

// A finger from 0, or the mouse (-1).
bool ReadId(std::istringstream& in, int& out) {
    double v;
    // The range is checked while the value is still a double, because casting one that does not
    // fit an int is undefined. 1.5 fails the floor test, and -2 lies below the mouse's id.
    if (!ReadNumber(in, v, std::numeric_limits<int>::max()) || v != std::floor(v) || v < Pointer::kMouseId)
        return false;
    out = static_cast<int>(v);
    return true;
}

// The match is exact, capitals included, so lb is unknown. A name added here also belongs in the
// list in Parse's error message.
std::optional<PadButton> PadButtonFromName(const std::string& name) {
    static const std::pair<const char*, PadButton> kNames[] = {{"A", PadButton::A},
                                                               {"B", PadButton::B},
                                                               {"X", PadButton::X},
                                                               {"Y", PadButton::Y},
                                                               {"Back", PadButton::Back},
                                                               {"Start", PadButton::Start},
                                                               {"LB", PadButton::LeftShoulder},
                                                               {"RB", PadButton::RightShoulder},
                                                               {"Up", PadButton::DpadUp},
                                                               {"Down", PadButton::DpadDown},
                                                               {"Left", PadButton::DpadLeft},
                                                               {"Right", PadButton::DpadRight}};
    for (const auto& [text, button] : kNames)
        if (name == text) return button;
    return std::nullopt;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Writes the reason and returns nullopt, so a bad line can be left with a single return. The
    // line number is captured by reference and is the current one at the time of the call.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++number;
        // A # starts a comment anywhere in the line, so no name or argument can contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        // The time gets a stream of its own, so ReadNumber can check it while first keeps the text
        // for the error message.
        std::istringstream timeIn(first);
        // A new event for each line, so no argument of an earlier line carries over.
        InputEvent e;
        // The limit for coordinates is lifted here: a time may be any finite number from 0 up.
        if (!ReadNumber(timeIn, e.time, std::numeric_limits<double>::max()) || e.time < 0)
            return fail("\"" + first + "\" is not a time in seconds");
        std::string kind;
        if (!(in >> kind)) return fail("an event is missing after the time");
        if (kind == "press" || kind == "release") {
            std::string name;
            if (!(in >> name)) return fail(kind + " needs a key name");
            auto key = KeyFromName(name);
            if (!key) return fail("unknown key \"" + name + "\"");
            e.kind = kind == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            e.key = *key;
        } else if (kind == "pointer-down" || kind == "pointer-move" || kind == "pointer-up") {
            double x, y;
            if (!ReadId(in, e.pointerId) || !ReadNumber(in, x) || !ReadNumber(in, y))
                return fail(kind +
                            " needs <id> <x> <y> (a whole id from 0, or -1 for the mouse; positions within +-1000000)");
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
            // The last case stands for pointer-up, so a name added to this branch's condition
            // needs its own case here too.
            e.kind = kind == "pointer-down"   ? InputEvent::Kind::PointerDown
                     : kind == "pointer-move" ? InputEvent::Kind::PointerMove
                                              : InputEvent::Kind::PointerUp;
        } else if (kind == "mouse-down" || kind == "mouse-up") {
            std::string name;
            double x, y;
            if (!(in >> name) || !ReadNumber(in, x) || !ReadNumber(in, y))
                return fail(kind + " needs <button> <x> <y>");
            if (name == "left")
                e.button = MouseButton::Left;
            else if (name == "right")
                e.button = MouseButton::Right;
            else if (name == "middle")
                e.button = MouseButton::Middle;
            else
                return fail("unknown mouse button \"" + name + "\" (left, right or middle)");
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
            e.kind = kind == "mouse-down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        } else if (kind == "mouse-move") {
            double x, y;
            if (!ReadNumber(in, x) || !ReadNumber(in, y)) return fail("mouse-move needs <x> <y>");
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
            e.kind = InputEvent::Kind::MouseMove;
        } else if (kind == "wheel") {
            double amount;
            if (!ReadNumber(in, amount)) return fail("wheel needs an amount (within +-1000000)");
            e.amount = static_cast<float>(amount);
            e.kind = InputEvent::Kind::Wheel;
        } else if (kind == "pad-press" || kind == "pad-release") {
            double seat;
            std::string name;
            // Keeps the seat a valid index for padSeats in ApplyUntil. The limit works on the
            // absolute value and would let -1 through, hence the separate test below 0; 0.5 fails
            // the floor test.
            if (!ReadNumber(in, seat, InputState::kPadSeats - 1) || seat != std::floor(seat) || seat < 0 ||
                !(in >> name))
                return fail(kind + " needs <seat> <button> (seat 0 or 1)");
            auto button = PadButtonFromName(name);
            if (!button)
                return fail("unknown pad button \"" + name + "\" (A B X Y Back Start LB RB Up Down Left Right)");
            e.seat = static_cast<int>(seat);
            e.padButton = *button;
            e.kind = kind == "pad-press" ? InputEvent::Kind::PadPress : InputEvent::Kind::PadRelease;
        } else if (kind == "focus-lost" || kind == "focus-gained") {
            e.kind = kind == "focus-lost" ? InputEvent::Kind::FocusLost : InputEvent::Kind::FocusGained;
        } else if (kind == "quit") {
            e.kind = InputEvent::Kind::Quit;
        } else {
            return fail("unknown event \"" + kind + "\"");
        }
        std::string extra;
        // Left-over words are refused, not ignored: "1 wheel 2 3" fails on the 3.
        if (in >> extra) return fail("unexpected \"" + extra + "\" after the event");
        script.events.push_back(e);
    }
    // ApplyUntil stops at the first event that is not yet due, so the list must be in time order
    // whatever the order of the lines. The sort is stable, so a press and a release both at time 2
    // stay as they were written.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto script = Parse(*text, error);
    if (!script) error = path + ": " + error;
    return script;
}

void InputScript::ApplyUntil(double realTime, InputState& input) {
    // The small slack covers a clock summed from frame steps: ten steps of 0.1 add up to slightly
    // less than 1, and an event at 1 should still fire on that frame. Everything due is applied in
    // one call, so a long frame drops no events.
    while (next < events.size() && events[next].time <= realTime + 1e-9) {
        const InputEvent& e = events[next++];
        switch (e.kind) {
            case InputEvent::Kind::Press:
                // A window reports a typed character beside the key, so text fields fill the same way.
                if (char c = TypedBy(e.key, input.Held(Key::LeftShift)); c && !input.Held(e.key)) input.text += c;
                // Comes after the character test, which must see whether the key was held before
                // this press: pressing a key that is already down types nothing more.
                input.PressKey(e.key);
                break;
            case InputEvent::Kind::Release: input.ReleaseKey(e.key); break;
            case InputEvent::Kind::PointerDown: input.PointerDown(e.pointerId, e.x, e.y); break;
            case InputEvent::Kind::PointerMove: input.PointerMove(e.pointerId, e.x, e.y); break;
            case InputEvent::Kind::PointerUp: input.PointerUp(e.pointerId, e.x, e.y); break;
            case InputEvent::Kind::MouseDown: input.MouseDown(e.button, e.x, e.y); break;
            case InputEvent::Kind::MouseUp: input.MouseUp(e.button, e.x, e.y); break;
            case InputEvent::Kind::MouseMove: input.PointerMove(Pointer::kMouseId, e.x, e.y); break;
            // Added, not assigned, so wheel events of 1 and 2 that fall due in the same call count
            // as 3.
            case InputEvent::Kind::Wheel: input.wheel += e.amount; break;
            case InputEvent::Kind::PadPress:
            case InputEvent::Kind::PadRelease: {
                // As a window reports a pad: the merged buttons, and the seat's own.
                const bool down = e.kind == InputEvent::Kind::PadPress;
                if (down)
                    input.PressPad(e.padButton);
                else
                    input.ReleasePad(e.padButton);
                // Input::Pad reads this seat's own state, while the named axes and buttons read
                // the merged one, so both must be updated. Parse has already limited the seat.
                input.padSeats[static_cast<size_t>(e.seat)].held[static_cast<size_t>(e.padButton)] = down;
                break;
            }
            case InputEvent::Kind::FocusLost: input.AppAway(); break;
            case InputEvent::Kind::FocusGained: input.AppBack(); break;
            case InputEvent::Kind::Quit: input.quitRequested = true; break;
        }
    }
}

}  // namespace iv
