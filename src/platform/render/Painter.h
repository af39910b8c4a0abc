// Drawing primitives on the framebuffer: clear, filled rectangles, sprites and text, all with
// source-over alpha blending and clipped to the screen (and to an optional clip rectangle).
#pragma once

#include <functional>
#include <string>

#include "platform/render/Color.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/PixelFont.h"
#include "platform/render/Sprite.h"

namespace iv {

// A rectangle of whole screen pixels, origin top-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
};

enum class TextAlign { Left, Center, Right };

struct SpriteDraw {
    PixelRect dest;        // where the picture is stretched to (nearest sampling)
    int quarterTurns = 0;  // clockwise turns applied before flipping
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
    PixelRect clip{0, 0, 1 << 20, 1 << 20};  // only these pixels are touched
    std::function<bool(int, int)> mask;      // when set, only pixels (x, y) it accepts are drawn
};

class Painter {
public:
    explicit Painter(Framebuffer& target);

    void Clear(Rgba colour);
    void FillRect(const PixelRect& rect, Color colour, const PixelRect* clip = nullptr);
    void DrawSprite(const Sprite& sprite, const SpriteDraw& how);
    // Draws text with its top-left at (x, y); with Center / Right alignment, x is the middle or
    // the right edge of each line.
    void DrawText(const PixelFont& font, const std::string& text, int x, int y, Color colour, int scale,
                  TextAlign align = TextAlign::Left, const PixelRect* clip = nullptr);
    Framebuffer& frame() { return fb; }

private:
    void BlendPixel(int x, int y, Rgba src, const uint8_t tint[4]);
    Framebuffer& fb;
    PixelRect screen;
};

}  // namespace iv
