/*
 * Answers questions about axes, buttons, keys, the mouse and touches straight from the InputState
 * it refers to, with no memory of earlier frames. GetAxisRaw reduces what GetAxis returns, and the
 * Cancel button is passed on to the Escape key queries, where the pad's Back and B are folded in.
 * Stick values are clamped to -1 ... 1 and go through one dead zone. Unknown names and indexes out
 * of range give 0, false or a default pointer instead of an error.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <cstdlib>

namespace iv {

namespace {
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The value grows from 0 at the zone's edge instead of jumping to 0.25 there: 0.625 gives (0.625 -
// 0.25) / 0.75 = 0.5.
float DeadZone(float v) {
    if (std::fabs(v) < Input::kStickDeadZone) return 0;
    // Rescaled so the stick still reaches 1 at its edge.
    float s = (std::fabs(v) - Input::kStickDeadZone) / (1 - Input::kStickDeadZone);
    return Sign(v) * std::fmin(s, 1.0f);
}

// GetTouch returns a reference, so the answer for a missing finger must be an object that outlives
// the call.
const Pointer kNoPointer{};
}  // namespace

float Input::KeyAxis(Key negative, Key negativeAlt, Key positive, Key positiveAlt, PadButton padNegative,
                     PadButton padPositive) const {
    // Each side counts once however many of its keys are held: Left with A is still -1, and Left
    // with D is 0.
    bool neg = in.Held(negative) || in.Held(negativeAlt) || in.PadHeld(padNegative);
    bool pos = in.Held(positive) || in.Held(positiveAlt) || in.PadHeld(padPositive);
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float Input::GetAxis(std::string_view axisName) const {
    if (axisName == "Mouse ScrollWheel") return in.wheel;
    float digital = 0;
    float stick = 0;
    if (axisName == "Horizontal") {
        digital = KeyAxis(Key::Left, Key::A, Key::Right, Key::D, PadButton::DpadLeft, PadButton::DpadRight);
        stick = in.padX;
        // Both directions held is a deliberate standstill, not an absence of keys.
        if (digital != 0 || ((in.Held(Key::Left) || in.Held(Key::A)) && (in.Held(Key::Right) || in.Held(Key::D))))
            return digital;
    } else if (axisName == "Vertical") {
        digital = KeyAxis(Key::Down, Key::S, Key::Up, Key::W, PadButton::DpadDown, PadButton::DpadUp);
        stick = in.padY;
        if (digital != 0 || ((in.Held(Key::Down) || in.Held(Key::S)) && (in.Held(Key::Up) || in.Held(Key::W))))
            return digital;
    } else {
        return 0;
    }
    return DeadZone(std::fmax(-1.0f, std::fmin(1.0f, stick)));
}

Input::PadAxes Input::Pad(int seat) const {
    if (seat < 0 || seat >= InputState::kPadSeats) return {};
    // The seat's own pad, not the merged buttons that PadHeld reads, so two players' pads stay
    // apart.
    const PadSeat& pad = in.padSeats[static_cast<size_t>(seat)];
    auto held = [&](PadButton b) { return pad.held[static_cast<size_t>(b)]; };
    const float x = DeadZone(std::fmax(-1.0f, std::fmin(1.0f, pad.x)));
    const float y = DeadZone(std::fmax(-1.0f, std::fmin(1.0f, pad.y)));
    // Past the dead zone the stick's amount no longer matters: 0.3 sets a direction as fully as 1
    // does, and a diagonal can set two.
    return {held(PadButton::DpadUp) || y > 0, held(PadButton::DpadDown) || y < 0, held(PadButton::DpadLeft) || x < 0,
            held(PadButton::DpadRight) || x > 0, held(PadButton::A)};
}

float Input::GetAxisRaw(std::string_view axisName) const {
    float v = GetAxis(axisName);
    // The wheel is an amount, not a direction, so 3 notches stay 3, while a stick at 0.5 becomes
    // 1.
    return axisName == "Mouse ScrollWheel" ? v : Sign(v);
}

bool Input::GetButton(std::string_view buttonName) const {
    if (buttonName == "Jump") return in.Held(Key::Space) || in.padA || in.PadHeld(PadButton::A);
    if (buttonName == "Submit") return in.Held(Key::Enter) || in.padA || in.PadHeld(PadButton::Start);
    if (buttonName == "Cancel") return GetKey(Key::Escape);
    return false;
}

bool Input::GetButtonDown(std::string_view buttonName) const {
    if (buttonName == "Jump") return in.Pressed(Key::Space) || in.padAPressed || in.PadPressed(PadButton::A);
    if (buttonName == "Submit") return in.Pressed(Key::Enter) || in.padAPressed || in.PadPressed(PadButton::Start);
    if (buttonName == "Cancel") return GetKeyDown(Key::Escape);
    return false;
}

bool Input::GetButtonUp(std::string_view buttonName) const {
    if (buttonName == "Jump") return in.Released(Key::Space) || in.PadReleased(PadButton::A);
    if (buttonName == "Submit")
        return in.Released(Key::Enter) || in.PadReleased(PadButton::A) || in.PadReleased(PadButton::Start);
    if (buttonName == "Cancel") return GetKeyUp(Key::Escape);
    return false;
}

bool Input::GetKey(Key key) const {
    if (key == Key::Escape && (in.PadHeld(PadButton::Back) || in.PadHeld(PadButton::B))) return true;
    return in.Held(key);
}

bool Input::GetKeyDown(Key key) const {
    // backKeyPressed counts here and not in GetKey or GetKeyUp, so the press is the query to use
    // for the phone's back key.
    if (key == Key::Escape &&
        (in.padBackPressed || in.PadPressed(PadButton::B) || in.PadPressed(PadButton::Back) || in.backKeyPressed))
        return true;
    return in.Pressed(key);
}

bool Input::GetKeyUp(Key key) const {
    if (key == Key::Escape && (in.PadReleased(PadButton::Back) || in.PadReleased(PadButton::B))) return true;
    return in.Released(key);
}

bool Input::AnyKeyDown() const {
    for (bool p : in.pressed)
        if (p) return true;
    for (bool p : in.padPressed)
        if (p) return true;
    for (bool p : in.mousePressed)
        if (p) return true;
    return in.padAPressed || in.padBackPressed || in.backKeyPressed;
}

bool Input::GetMouseButton(int button) const {
    // The number becomes an array index below, so it must be refused here when out of range.
    if (button < 0 || button >= static_cast<int>(MouseButton::Count)) return false;
    if (in.mouseHeld[static_cast<size_t>(button)]) return true;
    // A script or bot may press the mouse pointer alone; that is the left button.
    const Pointer* m = in.FindPointer(Pointer::kMouseId);
    return button == 0 && m && m->down;
}

bool Input::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= static_cast<int>(MouseButton::Count)) return false;
    if (in.mousePressed[static_cast<size_t>(button)]) return true;
    const Pointer* m = in.FindPointer(Pointer::kMouseId);
    return button == 0 && m && m->pressed;
}

bool Input::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= static_cast<int>(MouseButton::Count)) return false;
    if (in.mouseReleased[static_cast<size_t>(button)]) return true;
    const Pointer* m = in.FindPointer(Pointer::kMouseId);
    return button == 0 && m && m->released;
}

float Input::MouseX() const {
    const Pointer* m = in.FindPointer(Pointer::kMouseId);
    // Without a mouse this reads the same as a mouse at the left edge; MousePresent tells the two
    // apart.
    return m ? m->x : 0;
}

float Input::MouseY() const {
    const Pointer* m = in.FindPointer(Pointer::kMouseId);
    return m ? m->y : 0;
}

int Input::TouchCount() const {
    int n = 0;
    for (auto& p : in.pointers)
        if (p.id != Pointer::kMouseId) ++n;
    return n;
}

const Pointer& Input::GetTouch(int index) const {
    for (auto& p : in.pointers)
        if (p.id != Pointer::kMouseId && index-- == 0) return p;
    return kNoPointer;
}

// These are copies, so a caller may keep them after the input changes, unlike the reference from
// GetTouch.
std::vector<Pointer> Input::Touches() const {
    std::vector<Pointer> out;
    for (auto& p : in.pointers)
        if (p.id != Pointer::kMouseId) out.push_back(p);
    return out;
}

}  // namespace iv
