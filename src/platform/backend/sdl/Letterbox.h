// Letterbox: where the framebuffer sits in the window, keeping its aspect, and the mapping of
// window points (mouse, or normalised finger positions) back to the framebuffer's logical pixels.
// Whole-number scaling is used when it fills the window nearly as well as the exact fit, so
// pixels stay square and even; otherwise the exact fit, with bars on two sides.
#pragma once

#include "platform/render/Painter.h"

namespace iv {

class Letterbox {
public:
    Letterbox() = default;
    // windowW/H: the window in the units of its mouse events; outputW/H: the drawable in pixels
    // (larger on high-density screens); frameW/H: the framebuffer.
    Letterbox(int windowW, int windowH, int outputW, int outputH, int frameW, int frameH);

    // Where to draw the framebuffer, in output pixels.
    PixelRect Destination() const { return dest; }
    // A window point in logical pixels, clamped to the framebuffer (a finger in a bar still
    // lands on its edge). Returns false when the point lies outside the picture.
    bool WindowToLogical(float wx, float wy, float& lx, float& ly) const;
    // A finger position normalised to the window (0..1 each way).
    bool NormalizedToLogical(float nx, float ny, float& lx, float& ly) const;

private:
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1, frameW = 1, frameH = 1;
    PixelRect dest{0, 0, 1, 1};
};

}  // namespace iv
