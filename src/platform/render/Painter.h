// Drawing primitives on the framebuffer: clear, filled rectangles, sprites and text, all with
// source-over alpha blending and clipped to the screen (and to an optional clip rectangle).
//
// Two ways to paint the same pixels: Fast (the game's), which copies the opaque runs of a
// sprite's rows whole and blends only where a picture partly shows, and Straightforward, pixel
// by pixel as the blend is defined, which the tests hold the fast one to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Screen.h"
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
    PixelRect Intersect(const PixelRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    bool operator==(const PixelRect&) const = default;
};

enum class TextAlign { Left, Center, Right };

enum class PainterMode { Fast, Straightforward };

struct SpriteDraw {
    PixelRect dest;        // where the picture is stretched to (nearest sampling)
    int quarterTurns = 0;  // clockwise turns applied before flipping
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::White();
    PixelRect clip{0, 0, 1 << 20, 1 << 20};  // only these pixels are touched
    std::function<bool(int, int)> mask;      // when set, only pixels (x, y) it accepts are drawn
};

// A sprite's drawing worked out ahead of painting: the look it paints from and the pixels it
// touches; no look when it touches none. Valid while the sprite's looks keep their generation.
struct PreparedSprite {
    const SpriteLook* look = nullptr;
    uint64_t lookGeneration = 0;
    PixelRect touched;
    bool asDrawn = false;  // the look is the size drawn, else it is stretched as it is painted
    uint64_t key = 0;      // DrawList::SpriteKey of the drawing
};

// One bit a pixel, rows of Coverage::kWords words: the pixels an opaque picture will cover.
// Room for either shape of the screen: rows of the long side's words, as many rows as it is long.
struct Coverage {
    static constexpr int kWords = (Screen::kLongSide + 63) / 64;
    static constexpr int kRows = Screen::kLongSide;
    std::vector<uint64_t> bits = std::vector<uint64_t>(static_cast<size_t>(kWords) * kRows, 0);
    void Reset() { std::fill(bits.begin(), bits.end(), 0); }
    void Mark(const PixelRect& rect);
    // Adds every pixel the other marks.
    void Add(const Coverage& other) {
        for (size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
    }
};

class DrawList;

class Painter {
public:
    explicit Painter(Framebuffer& target, PainterMode mode = PainterMode::Fast);

    void Clear(Rgba colour);
    // Clears every pixel `covered` does not mark (what opaque pictures will paint over anyway
    // need not be cleared first).
    void ClearUncovered(Rgba colour, const Coverage& covered);
    // Sets every pixel of the rectangle to the colour as it stands (no blend), as Clear does.
    void FillExact(const PixelRect& rect, Rgba colour);
    // From now on Clear, FillRect, DrawSprite and DrawText go into the list instead of the
    // framebuffer, to be painted by it later (the fast painter only); null paints again.
    void Record(DrawList* list) { recording = mode == PainterMode::Fast ? list : nullptr; }
    void FillRect(const PixelRect& rect, Color colour, const PixelRect* clip = nullptr);
    void DrawSprite(const Sprite& sprite, const SpriteDraw& how);
    // The same from what Prepare(sprite, how) gave, kept by a caller while neither changed.
    void DrawSprite(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared);
    // DrawSprite in two halves, for a renderer that keeps the first from frame to frame (the
    // fast painter only; the straightforward one prepares nothing and paints from the sprite).
    PreparedSprite Prepare(const Sprite& sprite, const SpriteDraw& how) const;
    void DrawPrepared(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared);
    // The part of DrawPrepared's painting that falls within the rectangle: the same pixels.
    void DrawPreparedWithin(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared,
                            const PixelRect& within);
    PainterMode Mode() const { return mode; }
    // The framebuffer's size, which every drawing is clipped to.
    int Width() const { return screen.w; }
    int Height() const { return screen.h; }
    // The screen pixels DrawSprite(sprite, how) paints over completely, or an empty rectangle
    // when it lets anything under it show.
    PixelRect CoveredBy(const Sprite& sprite, const SpriteDraw& how) const;
    // Draws text with its top-left at (x, y); with Center / Right alignment, x is the middle or
    // the right edge of each line.
    void DrawText(const PixelFont& font, std::string_view text, int x, int y, Color colour, int scale,
                  TextAlign align = TextAlign::Left, const PixelRect* clip = nullptr);
    Framebuffer& frame() { return fb; }

private:
    void BlendPixel(int x, int y, Rgba src, const uint8_t tint[4]);
    void DrawSpriteStraightforward(const Sprite& sprite, const SpriteDraw& how);
    // The look DrawSprite paints from; asDrawn when it is already the size drawn.
    static const SpriteLook& LookFor(const Sprite& sprite, const SpriteDraw& how, Rgba tint, bool& asDrawn);
    static constexpr int64_t kMostStretchedPixels = 160 * 160;
    void DrawLookUnscaled(const SpriteLook& look, const PixelRect& dest, const PixelRect& r);
    void DrawLookScaled(const SpriteLook& look, const SpriteDraw& how, const PixelRect& r);
    void FillBlock(int x0, int y0, int x1, int y1, Rgba colour);
    Framebuffer& fb;
    PixelRect screen;
    PainterMode mode;
    DrawList* recording = nullptr;
};

}  // namespace iv
