// The frame the software renderer draws and the backends present: the screen's logical pixels,
// 960 x 540 wide or 540 x 960 tall (see Screen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace iv {

struct Framebuffer {
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    int width = kWidth;
    int height = kHeight;
    // Row-major from the top-left; one pixel is R, G, B, A bytes in memory order.
    std::vector<uint8_t> rgba = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4, 0);

    // What the last drawing changed, so a window that showed the drawing before uploads only
    // that: `drawings` counts the drawings made into the frame; after one, either every pixel
    // changed (`changedAll`) or only the tiles of kChangeTile pixels whose bits are set in
    // `changedTiles` (one word a row of tiles, a bit a column).
    static constexpr int kChangeTile = 16;
    uint64_t drawings = 0;
    bool changedAll = true;
    std::vector<uint64_t> changedTiles;

    // A new shape, all pixels cleared (both shapes hold as many pixels, so nothing is allocated).
    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        MarkAllChanged();
    }
    void MarkAllChanged() {
        ++drawings;
        changedAll = true;
    }
    // The tiles of one drawing, `rows` words from `tiles`.
    void MarkChanged(const uint64_t* tiles, int rows) {
        ++drawings;
        changedAll = false;
        changedTiles.assign(tiles, tiles + rows);
    }
};

}  // namespace iv
