// Random pictures, drawings and screens for the painter's tests, and the first pixel where two
// frames differ for their failure messages.
#pragma once

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "platform/render/Painter.h"

namespace iv {

inline Sprite RandomSprite(std::mt19937& rng, int index) {
    std::uniform_int_distribution<int> size(1, 24), byte(0, 255), kind(0, 5);
    Sprite s;
    s.name = "random" + std::to_string(index);
    s.width = size(rng);
    s.height = size(rng);
    // Some pictures wholly opaque, the rest a mixture of clear, opaque and translucent pixels.
    const bool solid = index % 3 == 0;
    for (int i = 0; i < s.width * s.height; ++i) {
        const int k = solid ? 5 : kind(rng);
        const uint8_t a = k <= 1 ? 0 : k == 2 ? static_cast<uint8_t>(byte(rng)) : 255;
        s.pixels.push_back(
            Rgba{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), a});
    }
    return s;
}

inline Color RandomTint(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4), byte(0, 255);
    const auto f = [&] { return byte(rng) / 255.0f; };
    switch (kind(rng)) {
        case 0:
        case 1: return Color::White();
        case 2: return Color::White().WithAlpha(f());
        case 3: return Color{f(), f(), f(), 1};
        default: return Color{f(), f(), f(), f()};
    }
}

inline SpriteDraw RandomDraw(std::mt19937& rng, const Sprite& s) {
    std::uniform_int_distribution<int> x(-40, 980), y(-40, 560), scale(0, 3), turn(-5, 5), coin(0, 1), clipKind(0, 3);
    SpriteDraw how;
    how.quarterTurns = turn(rng);
    const bool sideways = ((how.quarterTurns % 4) + 4) % 2 == 1;
    const int w = sideways ? s.height : s.width, h = sideways ? s.width : s.height;
    // One to one most often (the world's tiles), else stretched or shrunk.
    const int k = scale(rng);
    how.dest = {x(rng), y(rng),
                k == 0   ? w
                : k == 1 ? w * 3
                         : std::max(1, w * 2 / 3 + k),
                k == 0   ? h
                : k == 1 ? h * 2
                         : std::max(1, h * 3 / 4 + k)};
    how.flipX = coin(rng);
    how.flipY = coin(rng);
    how.tint = RandomTint(rng);
    if (clipKind(rng) == 0) how.clip = {how.dest.x + 2, how.dest.y + 1, how.dest.w / 2 + 1, how.dest.h / 2 + 1};
    if (clipKind(rng) == 0) how.mask = [](int px, int py) { return (px * 7 + py * 3) % 5 != 0; };
    return how;
}

inline Framebuffer RandomScreen(std::mt19937& rng) {
    Framebuffer f;
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : f.rgba) b = static_cast<uint8_t>(byte(rng));
    return f;
}

// The first differing pixel, for the failure message.
inline std::string FirstDifference(const Framebuffer& a, const Framebuffer& b) {
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0) {
            const size_t p = i / 4;
            return "pixel (" + std::to_string(p % a.width) + ", " + std::to_string(p / a.width) + ")";
        }
    return "none";
}

}  // namespace iv
