// The screen the game draws on and takes pointers in: 960 x 540 pixels in a window or screen
// wider than tall (or square), 540 x 960 in a taller one. Canvases, cameras, the framebuffer and
// pointer positions all use these pixels; scenes lay out for the shape in force (ScreenLayout).
// One shape for the process: the backends set it from their window (a desktop window made tall,
// a phone turned), and every new engine starts wide.
#pragma once

#include <cstdint>

namespace iv {

class Screen {
public:
    static constexpr int kLongSide = 960;
    static constexpr int kShortSide = 540;

    static bool Portrait() { return portrait; }
    static int Width() { return portrait ? kShortSide : kLongSide; }
    static int Height() { return portrait ? kLongSide : kShortSide; }
    // Counts every change of shape, so a layout knows whether it is still the one in force.
    static uint64_t Changes() { return changes; }

    static void SetPortrait(bool tall) {
        if (tall == portrait) return;
        portrait = tall;
        ++changes;
    }
    // The shape for a window or screen of w x h pixels (any unit): portrait when taller than wide.
    static void FitWindow(int w, int h) {
        if (w > 0 && h > 0) SetPortrait(h > w);
    }

private:
    static inline bool portrait = false;
    static inline uint64_t changes = 0;
};

}  // namespace iv
