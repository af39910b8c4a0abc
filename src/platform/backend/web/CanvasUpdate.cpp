#include "platform/backend/web/CanvasUpdate.h"

#include <algorithm>
#include <bit>

namespace iv {

const std::vector<PictureRect>& CanvasUpdate::Next(const Framebuffer& frame) {
    const bool same = shown && width == frame.width && height == frame.height;
    rects.clear();
    if (same && frame.drawings == drawings) return rects;
    shown = true;
    width = frame.width;
    height = frame.height;
    const bool whole = !same || frame.changedAll || frame.drawings != drawings + 1;
    drawings = frame.drawings;
    if (whole) {
        rects.push_back({0, 0, frame.width, frame.height});
        return rects;
    }
    // Each row of tiles from its first changed tile to its last (a few pixels more than the runs
    // themselves, for far fewer copies), and rows of the same span one rectangle.
    constexpr int kTile = Framebuffer::kChangeTile;
    const int tileRows = std::min(static_cast<int>(frame.changedTiles.size()), (frame.height + kTile - 1) / kTile);
    for (int ty = 0; ty < tileRows; ++ty) {
        const uint64_t mask = frame.changedTiles[static_cast<size_t>(ty)];
        if (!mask) continue;
        const int x0 = std::min(std::countr_zero(mask) * kTile, frame.width);
        const int x1 = std::min((64 - std::countl_zero(mask)) * kTile, frame.width);
        const int y0 = ty * kTile, y1 = std::min(y0 + kTile, frame.height);
        if (x0 >= x1 || y0 >= y1) continue;
        if (!rects.empty() && rects.back().x == x0 && rects.back().w == x1 - x0 &&
            rects.back().y + rects.back().h == y0)
            rects.back().h += y1 - y0;
        else
            rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return rects;
}

}  // namespace iv
