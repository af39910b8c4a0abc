// Drawing primitives on the framebuffer: clear, filled rectangles, sprites and text, all with
// source-over alpha blending and clipped to the screen (and to an optional clip rectangle).
//
// Two ways to paint the same pixels: Fast (the game's), which copies the opaque runs of a
// sprite's rows whole and blends only where a picture partly shows, and Straightforward, pixel
// by pixel as the blend is defined, which the tests hold the fast one to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
};

// One bit a pixel, rows of Coverage::kWords words: the pixels an opaque picture will cover.
struct Coverage {
    static constexpr int kWords = (Framebuffer::kWidth + 63) / 64;
    std::vector<uint64_t> bits = std::vector<uint64_t>(static_cast<size_t>(kWords) * Framebuffer::kHeight, 0);
    void Reset() { std::fill(bits.begin(), bits.end(), 0); }
    void Mark(const PixelRect& rect);
    // Adds every pixel the other marks.
    void Add(const Coverage& other) {
        for (size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
    }
};

class Painter {
public:
    explicit Painter(Framebuffer& target, PainterMode mode = PainterMode::Fast);

    void Clear(Rgba colour);
    // Clears every pixel `covered` does not mark (what opaque pictures will paint over anyway
    // need not be cleared first), and of those, when `onlyWhere` is given, only the ones it marks.
    void ClearUncovered(Rgba colour, const Coverage& covered, const Coverage* onlyWhere = nullptr);
    // From now on marks in `touched` every pixel a drawing may change (never fewer); null stops.
    void TrackTouched(Coverage* touched) { touchedPixels = touched; }
    Coverage* Touched() const { return touchedPixels; }
    void FillRect(const PixelRect& rect, Color colour, const PixelRect* clip = nullptr);
    void DrawSprite(const Sprite& sprite, const SpriteDraw& how);
    // DrawSprite in two halves, for a renderer that keeps the first from frame to frame (the
    // fast painter only; the straightforward one prepares nothing and paints from the sprite).
    PreparedSprite Prepare(const Sprite& sprite, const SpriteDraw& how) const;
    void DrawPrepared(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared);
    PainterMode Mode() const { return mode; }
    // The screen pixels DrawSprite(sprite, how) paints over completely, or an empty rectangle
    // when it lets anything under it show.
    PixelRect CoveredBy(const Sprite& sprite, const SpriteDraw& how) const;
    // Draws text with its top-left at (x, y); with Center / Right alignment, x is the middle or
    // the right edge of each line.
    void DrawText(const PixelFont& font, const std::string& text, int x, int y, Color colour, int scale,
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
    void Touch(const PixelRect& r) {
        if (touchedPixels) touchedPixels->Mark(r);
    }
    Framebuffer& fb;
    PixelRect screen;
    PainterMode mode;
    Coverage* touchedPixels = nullptr;
};

}  // namespace iv
