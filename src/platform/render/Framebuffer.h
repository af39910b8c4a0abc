// The frame the software renderer draws and the backends present: the screen's logical pixels,
// 960 x 540 wide or 540 x 960 tall (see Screen).
#pragma once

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

    // A new shape, all pixels cleared (both shapes hold as many pixels, so nothing is allocated).
    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    }
};

}  // namespace iv
