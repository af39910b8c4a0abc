// The frame the software renderer draws and the backends present: 960 x 540 logical pixels.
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
};

}  // namespace iv
