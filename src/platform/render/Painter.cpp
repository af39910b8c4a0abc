// Software rasterising of rectangles, sprites and text.
#include "platform/render/Painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"

namespace iv {

namespace {
// floor(x / 255), exact for every x below 65535 (a blend's sums stay below 65153).
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// Source-over of a pixel that partly shows (0 < p.a < 255), the destination kept opaque.
inline void Blend(uint8_t* d, Rgba p) {
    const unsigned a = p.a, ia = 255 - a;
    d[0] = static_cast<uint8_t>(Div255(p.r * a + d[0] * ia + 127));
    d[1] = static_cast<uint8_t>(Div255(p.g * a + d[1] * ia + 127));
    d[2] = static_cast<uint8_t>(Div255(p.b * a + d[2] * ia + 127));
    d[3] = 255;
}

// The same blend from a pixel's worked-out share: each channel's sum stays below 65153.
inline void BlendOne(uint8_t* d, const BlendShare& s) {
    const unsigned ia = s.lane[3];
    d[0] = static_cast<uint8_t>(Div255(s.lane[0] + d[0] * ia));
    d[1] = static_cast<uint8_t>(Div255(s.lane[1] + d[1] * ia));
    d[2] = static_cast<uint8_t>(Div255(s.lane[2] + d[2] * ia));
    d[3] = 255;
}

// Two pixels at once, their eight channels in the 16-bit lanes of one vector (the alpha lanes
// carry nothing and come out opaque).
typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint16_t HalfLanes16 __attribute__((vector_size(8)));
typedef uint8_t Lanes8 __attribute__((vector_size(8)));

inline void BlendTwo(uint8_t* d, Lanes16 share) {
    Lanes8 screen8;
    std::memcpy(&screen8, d, 8);
    const Lanes16 screen = __builtin_convertvector(screen8, Lanes16);
    const Lanes16 under = __builtin_shufflevector(share, share, 3, 3, 3, 3, 7, 7, 7, 7);
    Lanes16 x = share + screen * under;
    x = (x + 1 + (x >> 8)) >> 8;
    Lanes8 out = __builtin_convertvector(x, Lanes8);
    out |= Lanes8{0, 0, 0, 255, 0, 0, 0, 255};
    std::memcpy(d, &out, 8);
}

// Two neighbouring shares, read at once.
inline Lanes16 SharesAt(const BlendShare* s) {
    Lanes16 v;
    std::memcpy(&v, s, 16);
    return v;
}

// Two shares from anywhere, joined in registers.
inline Lanes16 SharesOf(const BlendShare& first, const BlendShare& second) {
    HalfLanes16 a, b;
    std::memcpy(&a, first.lane, 8);
    std::memcpy(&b, second.lane, 8);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Copies whole pixels; a tile's rows are short, where an inline copy beats a call to memcpy.
inline void CopyPixels(uint8_t* d, const Rgba* s, int count) {
    if (count > 16) {
        std::memcpy(d, s, static_cast<size_t>(count) * 4);
        return;
    }
    for (; count >= 4; count -= 4, d += 16, s += 4) std::memcpy(d, s, 16);
    for (; count > 0; --count, d += 4, ++s) std::memcpy(d, s, 4);
}

inline void Put(uint8_t* d, Rgba p) {
    if (p.a == 255)
        std::memcpy(d, &p, 4);
    else if (p.a)
        Blend(d, p);
}

// A row of `width` pixels of one colour, copied from when clearing: kept between calls, as
// frames clear to the same background.
const Rgba* ColourRow(Rgba c, int width) {
    thread_local std::vector<Rgba> row;
    if (row.size() != static_cast<size_t>(width) || (!row.empty() && row.front() != c))
        row.assign(static_cast<size_t>(width), c);
    return row.data();
}

// A plain colour as the tint rule makes it (see SpriteLooks): the rounded alpha.
Rgba Solid(Color colour) {
    const Rgba c = colour.ToRgba();
    unsigned a = c.a * 255u + 127;
    a = (a + (a >> 8)) >> 8;
    return Rgba{c.r, c.g, c.b, static_cast<uint8_t>(a)};
}
}  // namespace

void Coverage::Mark(const PixelRect& rect) {
    const PixelRect r = rect.Intersect({0, 0, kWords * 64, kRows});
    if (r.Empty()) return;
    // The words of one row the rectangle touches, the first and last only in part.
    const int first = r.x >> 6, last = (r.x + r.w - 1) >> 6;
    const uint64_t firstMask = ~0ull << (r.x & 63);
    const uint64_t lastMask = ~0ull >> (63 - ((r.x + r.w - 1) & 63));
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint64_t* row = &bits[static_cast<size_t>(y) * kWords];
        if (first == last) {
            row[first] |= firstMask & lastMask;
            continue;
        }
        row[first] |= firstMask;
        for (int w = first + 1; w < last; ++w) row[w] = ~0ull;
        row[last] |= lastMask;
    }
}

Painter::Painter(Framebuffer& target, PainterMode painterMode)
    : fb(target), screen{0, 0, target.width, target.height}, mode(painterMode) {}

void Painter::Clear(Rgba c) {
    if (recording) {
        recording->AddClear(c);
        return;
    }
    FillExact(screen, c);
}

void Painter::FillExact(const PixelRect& rect, Rgba c) {
    const PixelRect r = rect.Intersect(screen);
    if (r.Empty()) return;
    const Rgba* row = ColourRow(c, fb.width);
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(&fb.rgba[(static_cast<size_t>(y) * fb.width + r.x) * 4], row, static_cast<size_t>(r.w) * 4);
}

void Painter::ClearUncovered(Rgba c, const Coverage& covered) {
    if (mode == PainterMode::Straightforward || fb.width > Coverage::kWords * 64 || fb.height > Coverage::kRows) {
        Clear(c);
        return;
    }
    const Rgba* colourRow = ColourRow(c, fb.width);
    // The words of a row the frame is wide, the last one's bits past its edge left alone.
    const int words = (fb.width + 63) / 64;
    const uint64_t lastWord = fb.width % 64 == 0 ? ~0ull : ~0ull >> (64 - fb.width % 64);
    for (int y = 0; y < fb.height; ++y) {
        const size_t first = static_cast<size_t>(y) * Coverage::kWords;
        uint8_t* d = &fb.rgba[static_cast<size_t>(y) * fb.width * 4];
        // Runs of pixels to clear, found a word at a time; neighbouring runs are cleared together.
        int from = 0, to = 0;
        for (int w = 0; w < words; ++w) {
            uint64_t clear = ~covered.bits[first + w] & (w == words - 1 ? lastWord : ~0ull);
            while (clear) {
                const int start = std::countr_zero(clear);
                const int length = std::countr_one(clear >> start);
                const int x0 = w * 64 + start, x1 = x0 + length;
                if (x0 != to) {
                    if (to > from) std::memcpy(d + from * 4, colourRow + from, static_cast<size_t>(to - from) * 4);
                    from = x0;
                }
                to = x1;
                clear = start + length >= 64 ? 0 : clear & (~0ull << (start + length));
            }
        }
        if (to > from) std::memcpy(d + from * 4, colourRow + from, static_cast<size_t>(to - from) * 4);
    }
}

// Source-over with the destination kept opaque: the frame is what the screen shows.
inline void Painter::BlendPixel(int x, int y, Rgba src, const uint8_t tint[4]) {
    unsigned a = src.a * tint[3] + 127;
    a = (a + (a >> 8)) >> 8;  // (src.a * tint.a) / 255, rounded
    if (a == 0) return;
    unsigned r = (src.r * tint[0] + 127) / 255, g = (src.g * tint[1] + 127) / 255, b = (src.b * tint[2] + 127) / 255;
    uint8_t* d = &fb.rgba[(static_cast<size_t>(y) * fb.width + x) * 4];
    if (a == 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
    } else {
        unsigned ia = 255 - a;
        d[0] = static_cast<uint8_t>((r * a + d[0] * ia + 127) / 255);
        d[1] = static_cast<uint8_t>((g * a + d[1] * ia + 127) / 255);
        d[2] = static_cast<uint8_t>((b * a + d[2] * ia + 127) / 255);
    }
    d[3] = 255;
}

void Painter::FillBlock(int x0, int y0, int x1, int y1, Rgba c) {
    if (c.a == 0 || x0 >= x1 || y0 >= y1) return;
    if (c.a == 255) {
        if (x1 - x0 > 16) {
            FillExact({x0, y0, x1 - x0, y1 - y0}, c);
            return;
        }
        // A text's ink blocks are a few pixels wide.
        for (int y = y0; y < y1; ++y) {
            uint8_t* d = &fb.rgba[(static_cast<size_t>(y) * fb.width + x0) * 4];
            for (int x = x0; x < x1; ++x, d += 4) std::memcpy(d, &c, 4);
        }
        return;
    }
    // A dimming panel may cover the screen: its share of the blend is worked out once and laid
    // over two pixels at a time.
    const unsigned a = c.a;
    const BlendShare share{{static_cast<uint16_t>(c.r * a + 127), static_cast<uint16_t>(c.g * a + 127),
                            static_cast<uint16_t>(c.b * a + 127), static_cast<uint16_t>(255 - a)}};
    const Lanes16 two = SharesOf(share, share);
    for (int y = y0; y < y1; ++y) {
        uint8_t* d = &fb.rgba[(static_cast<size_t>(y) * fb.width + x0) * 4];
        int x = x0;
        for (; x + 1 < x1; x += 2, d += 8) BlendTwo(d, two);
        if (x < x1) BlendOne(d, share);
    }
}

void Painter::FillRect(const PixelRect& rect, Color colour, const PixelRect* clip) {
    if (recording) {
        recording->AddFill(rect, colour, clip);
        return;
    }
    PixelRect r = rect.Intersect(screen);
    if (clip) r = r.Intersect(*clip);
    if (r.Empty()) return;
    if (mode == PainterMode::Straightforward) {
        const Rgba c = colour.ToRgba();
        const uint8_t white[4] = {255, 255, 255, 255};
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) BlendPixel(x, y, c, white);
        return;
    }
    FillBlock(r.x, r.y, r.x + r.w, r.y + r.h, Solid(colour));
}

const SpriteLook& Painter::LookFor(const Sprite& sprite, const SpriteDraw& how, Rgba tint, bool& asDrawn) {
    const int turns = ((how.quarterTurns % 4) + 4) % 4;
    const int tw = (turns % 2) ? sprite.height : sprite.width, th = (turns % 2) ? sprite.width : sprite.height;
    // Stretched once into a look of the size it is drawn at, unless that would be large (a
    // plain block over a panel) or a mask picks the pixels.
    asDrawn = !how.mask && ((how.dest.w == tw && how.dest.h == th) ||
                            static_cast<int64_t>(how.dest.w) * how.dest.h <= kMostStretchedPixels);
    return asDrawn ? sprite.looks.Get(sprite, turns, how.flipX, how.flipY, tint, how.dest.w, how.dest.h)
                   : sprite.looks.Get(sprite, turns, how.flipX, how.flipY, tint, tw, th);
}

PreparedSprite Painter::Prepare(const Sprite& sprite, const SpriteDraw& how) const {
    PreparedSprite p;
    if (mode == PainterMode::Straightforward || sprite.width <= 0 || sprite.height <= 0 || how.dest.Empty()) return p;
    p.touched = how.dest.Intersect(screen).Intersect(how.clip);
    const Rgba tint = how.tint.ToRgba();
    if (p.touched.Empty() || tint.a == 0) return p;
    p.look = &LookFor(sprite, how, tint, p.asDrawn);
    p.lookGeneration = sprite.looks.Generation();
    p.key = DrawList::SpriteKey(sprite, how);
    return p;
}

void Painter::DrawPrepared(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared) {
    if (mode == PainterMode::Straightforward) {
        DrawSpriteStraightforward(sprite, how);
        return;
    }
    DrawPreparedWithin(sprite, how, prepared, screen);
}

void Painter::DrawPreparedWithin(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared,
                                 const PixelRect& within) {
    if (mode == PainterMode::Straightforward) {
        SpriteDraw clipped = how;
        clipped.clip = how.clip.Intersect(within);
        DrawSpriteStraightforward(sprite, clipped);
        return;
    }
    // A look dropped since (another tint of the sprite took its place) is made again.
    const PreparedSprite p = prepared.lookGeneration == sprite.looks.Generation() ? prepared : Prepare(sprite, how);
    if (!p.look) return;
    const PixelRect r = p.touched.Intersect(within);
    if (r.Empty()) return;
    if (p.asDrawn)
        DrawLookUnscaled(*p.look, how.dest, r);
    else
        DrawLookScaled(*p.look, how, r);
}

PixelRect Painter::CoveredBy(const Sprite& sprite, const SpriteDraw& how) const {
    if (how.mask || how.tint.ToRgba().a != 255) return {};
    const PreparedSprite p = Prepare(sprite, how);
    // Every pixel of an opaque look is opaque; stretched further, it stays so.
    return p.look && p.look->opaque ? p.touched : PixelRect{};
}

void Painter::DrawSprite(const Sprite& sprite, const SpriteDraw& how) {
    if (recording) {
        recording->AddSprite(sprite, how, Prepare(sprite, how));
        return;
    }
    DrawPrepared(sprite, how, Prepare(sprite, how));
}

void Painter::DrawSprite(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared) {
    if (recording) {
        recording->AddSprite(sprite, how, prepared);
        return;
    }
    DrawPrepared(sprite, how, prepared);
}

// Picture pixels one to one with screen pixels: each row's runs, clipped; opaque ones copied.
void Painter::DrawLookUnscaled(const SpriteLook& look, const PixelRect& dest, const PixelRect& r) {
    const int u0 = r.x - dest.x, u1 = u0 + r.w;
    if (look.opaque) {
        // One opaque run a row: the rows copied straight.
        for (int y = r.y; y < r.y + r.h; ++y)
            CopyPixels(&fb.rgba[(static_cast<size_t>(y) * fb.width + r.x) * 4],
                       &look.pixels[static_cast<size_t>(y - dest.y) * look.width + u0], r.w);
        return;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int v = y - dest.y;
        const Rgba* src = &look.pixels[static_cast<size_t>(v) * look.width];
        const BlendShare* shares = &look.blendShares[static_cast<size_t>(v) * look.width];
        uint8_t* row = &fb.rgba[static_cast<size_t>(y) * fb.width * 4];
        for (uint32_t k = look.rowStart[v]; k < look.rowStart[v + 1]; ++k) {
            const SpriteRun& run = look.runs[k];
            if (run.x >= u1) break;
            const int a = std::max<int>(run.x, u0), b = std::min<int>(run.x + run.length, u1);
            if (a >= b) continue;
            uint8_t* d = row + static_cast<size_t>(dest.x + a) * 4;
            if (run.opaque) {
                CopyPixels(d, src + a, b - a);
            } else {
                int u = a;
                for (; u + 1 < b; u += 2, d += 8) BlendTwo(d, SharesAt(shares + u));
                if (u < b) BlendOne(d, shares[u]);
            }
        }
    }
}

// Stretched (nearest sampling) or masked: the picture column of each screen column looked up
// once. Columns only grow from left to right, so each run of a picture row covers one span of
// screen columns: opaque spans are copied, translucent ones blended, clear ones skipped.
void Painter::DrawLookScaled(const SpriteLook& look, const SpriteDraw& how, const PixelRect& r) {
    thread_local std::vector<int> columns, firstColumn;
    columns.resize(static_cast<size_t>(r.w));
    for (int x = r.x; x < r.x + r.w; ++x)
        columns[x - r.x] = static_cast<int>((static_cast<int64_t>(x - how.dest.x) * look.width) / how.dest.w);
    // firstColumn[u]: the first screen column (from r.x) showing picture column u or a later one.
    firstColumn.resize(static_cast<size_t>(look.width) + 1);
    for (int u = 0, i = 0; u <= look.width; ++u) {
        while (i < r.w && columns[i] < u) ++i;
        firstColumn[u] = i;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int v = static_cast<int>((static_cast<int64_t>(y - how.dest.y) * look.height) / how.dest.h);
        const Rgba* src = &look.pixels[static_cast<size_t>(v) * look.width];
        const BlendShare* shares = &look.blendShares[static_cast<size_t>(v) * look.width];
        uint8_t* row = &fb.rgba[(static_cast<size_t>(y) * fb.width + r.x) * 4];
        for (uint32_t k = look.rowStart[v]; k < look.rowStart[v + 1]; ++k) {
            const SpriteRun& run = look.runs[k];
            const int i0 = firstColumn[run.x], i1 = firstColumn[run.x + run.length];
            if (i0 >= r.w) break;
            uint8_t* d = row + static_cast<size_t>(i0) * 4;
            if (how.mask) {
                for (int i = i0; i < i1; ++i, d += 4)
                    if (how.mask(r.x + i, y)) Put(d, src[columns[i]]);
            } else if (run.opaque) {
                for (int i = i0; i < i1; ++i, d += 4) std::memcpy(d, &src[columns[i]], 4);
            } else {
                int i = i0;
                for (; i + 1 < i1; i += 2, d += 8) BlendTwo(d, SharesOf(shares[columns[i]], shares[columns[i + 1]]));
                if (i < i1) BlendOne(d, shares[columns[i]]);
            }
        }
    }
}

// Pixel by pixel as the blend is defined; what the fast painter must match.
void Painter::DrawSpriteStraightforward(const Sprite& sprite, const SpriteDraw& how) {
    if (sprite.width <= 0 || sprite.height <= 0 || how.dest.Empty()) return;
    PixelRect r = how.dest.Intersect(screen).Intersect(how.clip);
    if (r.Empty()) return;
    Rgba t = how.tint.ToRgba();
    const uint8_t tint[4] = {t.r, t.g, t.b, t.a};
    if (tint[3] == 0) return;
    const int turns = ((how.quarterTurns % 4) + 4) % 4;
    // Size of the picture as it stands after turning, which is what is stretched over dest.
    const int tw = (turns % 2) ? sprite.height : sprite.width;
    const int th = (turns % 2) ? sprite.width : sprite.height;
    for (int y = r.y; y < r.y + r.h; ++y) {
        int v = static_cast<int>((static_cast<int64_t>(y - how.dest.y) * th) / how.dest.h);
        if (how.flipY) v = th - 1 - v;
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (how.mask && !how.mask(x, y)) continue;
            int u = static_cast<int>((static_cast<int64_t>(x - how.dest.x) * tw) / how.dest.w);
            if (how.flipX) u = tw - 1 - u;
            // Map the turned picture's (u, v) back to the source picture.
            int sx = u, sy = v;
            switch (turns) {
                case 1:
                    sx = v;
                    sy = sprite.height - 1 - u;
                    break;
                case 2:
                    sx = sprite.width - 1 - u;
                    sy = sprite.height - 1 - v;
                    break;
                case 3:
                    sx = sprite.width - 1 - v;
                    sy = u;
                    break;
                default: break;
            }
            Rgba s = sprite.pixels[static_cast<size_t>(sy) * sprite.width + sx];
            if (s.a) BlendPixel(x, y, s, tint);
        }
    }
}

void Painter::DrawText(const PixelFont& font, std::string_view text, int x, int y, Color colour, int scale,
                       TextAlign align, const PixelRect* clip) {
    if (recording) {
        recording->AddText(font, text, x, y, colour, scale, align, clip);
        return;
    }
    if (scale < 1) scale = 1;
    const PixelRect bounds = clip ? screen.Intersect(*clip) : screen;
    const bool straightforward = mode == PainterMode::Straightforward;
    const Rgba c = colour.ToRgba(), solid = Solid(colour);
    const uint8_t white[4] = {255, 255, 255, 255};
    if (!straightforward && solid.a == 0) return;
    const int bx1 = bounds.x + bounds.w, by1 = bounds.y + bounds.h;
    size_t start = 0;
    int lineTop = y;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        int width = font.MeasureWidth(line, scale);
        int left = align == TextAlign::Left ? x : align == TextAlign::Center ? x - width / 2 : x - width;
        for (size_t i = 0; i < line.size(); ++i) {
            int cellX = left + static_cast<int>(i) * font.Advance() * scale;
            // A glyph wholly outside the bounds draws nothing.
            if (!straightforward && (cellX >= bx1 || cellX + font.GlyphWidth() * scale <= bounds.x || lineTop >= by1 ||
                                     lineTop + font.GlyphHeight() * scale <= bounds.y))
                continue;
            for (int gy = 0; gy < font.GlyphHeight(); ++gy)
                for (int gx = 0; gx < font.GlyphWidth(); ++gx) {
                    if (!font.Ink(line[i], gx, gy)) continue;
                    const int X = cellX + gx * scale, Y = lineTop + gy * scale;
                    if (!straightforward) {
                        // The ink pixel's block of scale x scale screen pixels, clipped.
                        FillBlock(std::max(X, bounds.x), std::max(Y, bounds.y), std::min(X + scale, bx1),
                                  std::min(Y + scale, by1), solid);
                        continue;
                    }
                    for (int py = 0; py < scale; ++py)
                        for (int px = 0; px < scale; ++px) {
                            const int PX = X + px, PY = Y + py;
                            if (PX >= bounds.x && PY >= bounds.y && PX < bx1 && PY < by1) BlendPixel(PX, PY, c, white);
                        }
                }
        }
        lineTop += font.LineHeight() * scale;
        start = end + 1;
    }
}

}  // namespace iv
