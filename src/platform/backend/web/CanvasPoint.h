// Where a point on the page's canvas lands in the game's 960 x 540 picture. The page sizes the
// canvas to the largest box of the picture's aspect that fits the screen (bars on two sides), so
// a point is scaled by the canvas's size as the page lays it out, whatever the device's density.
#pragma once

namespace iv {

class CanvasPoint {
public:
    // (x, y) in CSS pixels from the canvas's top-left corner; cssW/cssH the canvas's size in CSS
    // pixels. Clamped to the picture, so a finger sliding off the edge stays on it. False when
    // the point lies outside the picture, or the canvas has no size yet (it then lands at 0, 0).
    static bool ToLogical(double x, double y, double cssW, double cssH, float& lx, float& ly);
};

}  // namespace iv
