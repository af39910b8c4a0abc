/*
 * Fits the frame into the output once, in the constructor, and answers point queries by undoing
 * that fit: window units become output pixels, the bar is taken off, and the rest is divided by
 * the scale. Finger positions are turned into window units first, so both kinds of point take one
 * path.
 */
#include "platform/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace iv {

Letterbox::Letterbox(int windowW_, int windowH_, int outputW_, int outputH_, int frameW_, int frameH_)
    : windowW(std::max(1, windowW_)),
      windowH(std::max(1, windowH_)),
      outputW(std::max(1, outputW_)),
      outputH(std::max(1, outputH_)),
      frameW(std::max(1, frameW_)),
      frameH(std::max(1, frameH_)) {
    double fit = std::min(static_cast<double>(outputW) / frameW, static_cast<double>(outputH) / frameH);
    double whole = std::floor(fit);
    // A fit of 3.2 becomes 3, since 3 >= 2.88; 2.5 stays, since 2 < 2.25.
    double scale = whole >= 1 && whole >= 0.9 * fit ? whole : fit;
    dest.w = std::max(1, static_cast<int>(std::lround(frameW * scale)));
    dest.h = std::max(1, static_cast<int>(std::lround(frameH * scale)));
    dest.x = (outputW - dest.w) / 2;
    dest.y = (outputH - dest.h) / 2;
}

bool Letterbox::WindowToLogical(float wx, float wy, float& lx, float& ly) const {
    double ox = wx * static_cast<double>(outputW) / windowW;
    double oy = wy * static_cast<double>(outputH) / windowH;
    double x = (ox - dest.x) * frameW / dest.w;
    double y = (oy - dest.y) * frameH / dest.h;
    bool inside = x >= 0 && y >= 0 && x < frameW && y < frameH;
    // Stopping 1e-3 short of frameW means that truncating lx gives column frameW - 1 at most.
    lx = static_cast<float>(std::clamp(x, 0.0, frameW - 1e-3));
    ly = static_cast<float>(std::clamp(y, 0.0, frameH - 1e-3));
    return inside;
}

bool Letterbox::NormalizedToLogical(float nx, float ny, float& lx, float& ly) const {
    return WindowToLogical(nx * static_cast<float>(windowW), ny * static_cast<float>(windowH), lx, ly);
}

}  // namespace iv
