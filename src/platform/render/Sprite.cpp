// Derived sprite variants.
#include "platform/render/Sprite.h"

namespace iv {

Sprite Sprite::Rotated(int quarterTurns, std::string newName) const {
    int turns = ((quarterTurns % 4) + 4) % 4;
    Sprite out = *this;
    out.name = std::move(newName);
    for (int t = 0; t < turns; ++t) {
        Sprite src = out;
        out.width = src.height;
        out.height = src.width;
        // Clockwise on screen: the source's left column becomes the top row.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.At(x, y) = src.At(y, src.height - 1 - x);
        // Pivot measured from the bottom-left: (px, py) turns to (py, 1 - px).
        out.pivot = {src.pivot.y, 1.0f - src.pivot.x};
    }
    return out;
}

Sprite Sprite::Mirrored(bool horizontally, std::string newName) const {
    Sprite out = *this;
    out.name = std::move(newName);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.At(x, y) = horizontally ? At(width - 1 - x, y) : At(x, height - 1 - y);
    if (horizontally)
        out.pivot.x = 1.0f - pivot.x;
    else
        out.pivot.y = 1.0f - pivot.y;
    return out;
}

Sprite Sprite::Recoloured(const std::vector<std::pair<Rgba, Rgba>>& swaps, std::string newName) const {
    Sprite out = *this;
    out.name = std::move(newName);
    for (auto& p : out.pixels)
        for (auto& [from, to] : swaps)
            if (p == from) {
                p = to;
                break;
            }
    return out;
}

}  // namespace iv
