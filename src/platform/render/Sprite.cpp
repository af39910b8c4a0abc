// Derived sprite variants.
#include "platform/render/Sprite.h"

namespace iv {

Sprite Sprite::Rotated(int quarterTurns, std::string newName) const {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    // One pass straight from this picture, whatever the turn: a copy of the whole sprite for
    // each quarter was most of the work.
    Sprite out;
    out.name = std::move(newName);
    out.pixelsPerUnit = pixelsPerUnit;
    const bool sideways = turns % 2 == 1;
    out.width = sideways ? height : width;
    out.height = sideways ? width : height;
    out.pixels.resize(pixels.size());
    const int w = width, h = height;
    // Clockwise on screen: a quarter turn puts the source's left column on the top row.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Rgba p;
            switch (turns) {
                case 1: p = At(y, h - 1 - x); break;
                case 2: p = At(w - 1 - x, h - 1 - y); break;
                case 3: p = At(w - 1 - y, x); break;
                default: p = At(x, y); break;
            }
            out.pixels[static_cast<size_t>(y) * out.width + x] = p;
        }
    // Pivot measured from the bottom-left: a quarter turn takes (px, py) to (py, 1 - px).
    switch (turns) {
        case 1: out.pivot = {pivot.y, 1.0f - pivot.x}; break;
        case 2: out.pivot = {1.0f - pivot.x, 1.0f - pivot.y}; break;
        // As three quarter turns round it, to the last bit.
        case 3: out.pivot = {1.0f - pivot.y, 1.0f - (1.0f - pivot.x)}; break;
        default: out.pivot = pivot; break;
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
