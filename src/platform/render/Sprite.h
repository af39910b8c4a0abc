// A picture in RGBA pixels with its pivot and scale, plus the derived variants the art uses:
// quarter-turn rotations (one "up" drawing gives four directions), mirror images and palette swaps.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Vec.h"
#include "platform/render/Color.h"
#include "platform/render/SpriteLooks.h"

namespace iv {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row-major from the top-left
    Vec2 pivot{0.5f, 0.5f};    // fraction of the size from the bottom-left; the object's position
    float pixelsPerUnit = 16;  // picture pixels per world unit
    SpriteLooks looks;         // the painter's; copies start without

    Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }

    // The picture turned clockwise by quarterTurns × 90° (negative turns go anticlockwise); the
    // pivot turns with it.
    Sprite Rotated(int quarterTurns, std::string newName) const;
    Sprite Mirrored(bool horizontally, std::string newName) const;
    // Every pixel whose colour equals a pair's first colour takes the pair's second colour.
    Sprite Recoloured(const std::vector<std::pair<Rgba, Rgba>>& swaps, std::string newName) const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace iv
