// Input: what behaviours read of the player's devices, as named axes, buttons and keys over one
// frame's InputState. A thin reader: it keeps no state of its own, so tests and bots that write
// the InputState see the same answers a window would give.
#pragma once

#include <string_view>
#include <vector>

#include "platform/input/InputState.h"

namespace iv {

class Input {
public:
    // Stick deflections below this count as centred, so a worn stick does not drift the tank.
    static constexpr float kStickDeadZone = 0.25f;

    explicit Input(const InputState& state) : in(state) {}

    // "Horizontal" (left -1 .. right 1) and "Vertical" (down -1 .. up 1) from arrows, WASD, the
    // pad's d-pad (all -1, 0 or 1) and the pad's left stick (analogue, dead zone applied), and
    // "Mouse ScrollWheel" (this frame's wheel notches, up positive). The keys win over the stick;
    // opposite keys cancel to 0. Unknown names read 0.
    float GetAxis(std::string_view axisName) const;
    // The same axes reduced to -1, 0 or 1 (the wheel keeps its amount).
    float GetAxisRaw(std::string_view axisName) const;

    // "Jump" (Space, pad A), "Submit" (Enter, pad A / Start), "Cancel" (Escape, pad B / Back, the
    // phone's back key). Held, went down this frame, went up this frame. Unknown names read false.
    bool GetButton(std::string_view buttonName) const;
    bool GetButtonDown(std::string_view buttonName) const;
    bool GetButtonUp(std::string_view buttonName) const;

    // One seat's pad (0 the first connected, 1 the second) as the tank's five inputs: the d-pad
    // or the stick (dead zone applied) and A to fire. A seat out of range reads nothing.
    struct PadAxes {
        bool up = false, down = false, left = false, right = false, fire = false;
    };
    PadAxes Pad(int seat) const;

    // Keys. Escape also goes down with the pad's Back or B button and the phone's back key.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const;

    // Mouse buttons 0 left, 1 right, 2 middle; the position is in logical pixels of the screen.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool MousePresent() const { return in.FindPointer(Pointer::kMouseId) != nullptr; }
    float MouseX() const;
    float MouseY() const;

    // Fingers on the screen this frame (held, or lifted during it), in the order they went down.
    int TouchCount() const;
    const Pointer& GetTouch(int index) const;
    std::vector<Pointer> Touches() const;

    const InputState& state() const { return in; }

private:
    float KeyAxis(Key negative, Key negativeAlt, Key positive, Key positiveAlt, PadButton padNegative,
                  PadButton padPositive) const;
    const InputState& in;
};

}  // namespace iv
