// Where a widget sits: its pivot in canvas pixels, its accumulated scale and its own size.
// Canvas pixels run from the bottom-left of the screen (960 x 540 or 540 x 960, see Screen) with y up; screen pixels
// (input, framebuffer) run from the top-left with y down.
#pragma once

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Vec.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Painter.h"

namespace iv {

struct UIFrame {
    Vec2 origin{Screen::Width() * 0.5f, Screen::Height() * 0.5f};  // pivot, canvas pixels
    Vec2 scale{1, 1};
    Vec2 size{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    Vec2 pivot{0.5f, 0.5f};

    float Left() const { return origin.x - pivot.x * size.x * scale.x; }
    float Right() const { return origin.x + (1 - pivot.x) * size.x * scale.x; }
    float Bottom() const { return origin.y - pivot.y * size.y * scale.y; }
    float Top() const { return origin.y + (1 - pivot.y) * size.y * scale.y; }
    Vec2 CanvasCenter() const { return {(Left() + Right()) * 0.5f, (Bottom() + Top()) * 0.5f}; }

    static Vec2 ScreenToCanvas(Vec2 s) { return {s.x, Screen::Height() - s.y}; }
    static Vec2 CanvasToScreen(Vec2 c) { return {c.x, Screen::Height() - c.y}; }

    PixelRect ScreenRect() const {
        int x0 = static_cast<int>(std::lround(Left())), x1 = static_cast<int>(std::lround(Right()));
        int y0 = static_cast<int>(std::lround(Screen::Height() - Top()));
        int y1 = static_cast<int>(std::lround(Screen::Height() - Bottom()));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool ContainsCanvasPoint(Vec2 c) const { return c.x >= Left() && c.x < Right() && c.y > Bottom() && c.y <= Top(); }
    // Local units measured from the pivot, y up; false when the scale is zero.
    bool CanvasToLocal(Vec2 c, Vec2& local) const {
        if (scale.x == 0 || scale.y == 0) return false;
        local = {(c.x - origin.x) / scale.x, (c.y - origin.y) / scale.y};
        return true;
    }
};

}  // namespace iv
