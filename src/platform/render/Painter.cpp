// Software rasterising of rectangles, sprites and text.
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace iv {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Painter::Painter(Framebuffer& target) : fb(target), screen{0, 0, target.width, target.height} {}

void Painter::Clear(Rgba c) {
    // One row by pixels, the rest by copying rows: the clear runs every frame over the whole screen.
    const size_t rowBytes = static_cast<size_t>(fb.width) * 4;
    uint8_t* first = fb.rgba.data();
    for (int x = 0; x < fb.width; ++x) {
        first[x * 4] = c.r;
        first[x * 4 + 1] = c.g;
        first[x * 4 + 2] = c.b;
        first[x * 4 + 3] = c.a;
    }
    for (int y = 1; y < fb.height; ++y) std::memcpy(first + y * rowBytes, first, rowBytes);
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

void Painter::FillRect(const PixelRect& rect, Color colour, const PixelRect* clip) {
    PixelRect r = rect.Intersect(screen);
    if (clip) r = r.Intersect(*clip);
    if (r.Empty()) return;
    Rgba c = colour.ToRgba();
    const uint8_t white[4] = {255, 255, 255, 255};
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) BlendPixel(x, y, c, white);
}

void Painter::DrawSprite(const Sprite& sprite, const SpriteDraw& how) {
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
    // Column lookups once per call: the inner loop is then only table reads and blending.
    thread_local std::vector<int> columns;
    columns.resize(r.w);
    for (int x = r.x; x < r.x + r.w; ++x) {
        int u = static_cast<int>((static_cast<int64_t>(x - how.dest.x) * tw) / how.dest.w);
        columns[x - r.x] = how.flipX ? tw - 1 - u : u;
    }
    const bool plainTint = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;
    if (turns == 0 && !how.mask) {
        // The common case (tiles, unturned sprites): whole rows, opaque pixels copied.
        for (int y = r.y; y < r.y + r.h; ++y) {
            int v = static_cast<int>((static_cast<int64_t>(y - how.dest.y) * th) / how.dest.h);
            if (how.flipY) v = th - 1 - v;
            const Rgba* src = &sprite.pixels[static_cast<size_t>(v) * sprite.width];
            uint8_t* d = &fb.rgba[(static_cast<size_t>(y) * fb.width + r.x) * 4];
            for (int i = 0; i < r.w; ++i, d += 4) {
                const Rgba px = src[columns[i]];
                if (px.a == 255 && plainTint) {
                    d[0] = px.r;
                    d[1] = px.g;
                    d[2] = px.b;
                    d[3] = 255;
                } else if (px.a) {
                    BlendPixel(r.x + i, y, px, tint);
                }
            }
        }
        return;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        int v = static_cast<int>((static_cast<int64_t>(y - how.dest.y) * th) / how.dest.h);
        if (how.flipY) v = th - 1 - v;
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (how.mask && !how.mask(x, y)) continue;
            const int u = columns[x - r.x];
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

void Painter::DrawText(const PixelFont& font, const std::string& text, int x, int y, Color colour, int scale,
                       TextAlign align, const PixelRect* clip) {
    if (scale < 1) scale = 1;
    PixelRect bounds = clip ? screen.Intersect(*clip) : screen;
    Rgba c = colour.ToRgba();
    const uint8_t white[4] = {255, 255, 255, 255};
    size_t start = 0;
    int lineTop = y;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        int width = font.MeasureWidth(line, scale);
        int left = align == TextAlign::Left ? x : align == TextAlign::Center ? x - width / 2 : x - width;
        for (size_t i = 0; i < line.size(); ++i) {
            int cellX = left + static_cast<int>(i) * font.Advance() * scale;
            for (int gy = 0; gy < font.GlyphHeight(); ++gy)
                for (int gx = 0; gx < font.GlyphWidth(); ++gx) {
                    if (!font.Ink(line[i], gx, gy)) continue;
                    for (int py = 0; py < scale; ++py)
                        for (int px = 0; px < scale; ++px) {
                            int X = cellX + gx * scale + px, Y = lineTop + gy * scale + py;
                            if (X >= bounds.x && Y >= bounds.y && X < bounds.x + bounds.w && Y < bounds.y + bounds.h)
                                BlendPixel(X, Y, c, white);
                        }
                }
        }
        lineTop += font.LineHeight() * scale;
        start = end + 1;
    }
}

}  // namespace iv
