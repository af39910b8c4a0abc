// The page's game pads in the game's terms. The browser has no pad events, only a snapshot to
// read each frame (navigator.getGamepads); this turns the snapshots into presses and releases.
// Pads in the browser's "standard" layout are read by position (A, B, X, Y, shoulders, Back,
// Start, the d-pad, the left stick); other pads by their first buttons and axes, which is what
// most of them are. Several pads act as one.
#pragma once

#include <array>
#include <vector>

#include "platform/input/InputState.h"

namespace iv {

struct PadSnapshot {
    static constexpr int kButtons = 17;
    bool standard = true;  // the browser's "standard" mapping
    std::array<bool, kButtons> buttons{};
    float axisX = 0, axisY = 0;  // left stick, y growing downwards as the browser reports it
};

class WebGamepads {
public:
    // Stick movement below this counts as centred (worn sticks rest a little off the middle).
    static constexpr float kDeadZone = 0.2f;

    // Applies this frame's snapshot of every connected pad; no pads lets go of everything.
    void Apply(const std::vector<PadSnapshot>& pads, InputState& input);
    // Lets go of everything, as when the page loses focus.
    void ReleaseAll(InputState& input);

private:
    std::array<bool, static_cast<size_t>(PadButton::Count)> held{};
};

}  // namespace iv
