// Recording a frame's drawings and painting only the tiles they changed.
#include "platform/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace iv {

namespace {
PixelRect TileRun(int row, int from, int to, const PixelRect& screen) {
    return PixelRect{from * DrawList::kTile, row * DrawList::kTile, (to - from) * DrawList::kTile, DrawList::kTile}
        .Intersect(screen);
}
}  // namespace

void DrawList::Begin() {
    screen = {0, 0, Screen::Width(), Screen::Height()};
    columns = (screen.w + kTile - 1) / kTile;
    rows = (screen.h + kTile - 1) / kTile;
    used = 0;
    ownSpritesUsed = 0;
    fills.clear();
    clears.clear();
    texts.clear();
    characters.clear();
    ++frames;
}

DrawList::Command& DrawList::Next(Kind kind, const PixelRect& area, uint64_t key) {
    if (used == commands.size()) {
        commands.emplace_back();
        slots.emplace_back();
    }
    Slot& slot = slots[used];
    Command& c = commands[used++];
    c.kind = kind;
    c.at = 0;
    c.area = area.Intersect(screen);
    c.sprite = nullptr;
    c.how = nullptr;
    c.prepared = nullptr;
    slot.key = key;
    if (c.area.Empty()) {
        slot.tx0 = 1;
        slot.tx1 = 0;
    } else {
        slot.tx0 = static_cast<uint8_t>(c.area.x / kTile);
        slot.ty0 = static_cast<uint8_t>(c.area.y / kTile);
        slot.tx1 = static_cast<uint8_t>((c.area.x + c.area.w - 1) / kTile);
        slot.ty1 = static_cast<uint8_t>((c.area.y + c.area.h - 1) / kTile);
    }
    return c;
}

uint64_t DrawList::SpriteKey(const Sprite& sprite, const SpriteDraw& how) {
    DrawKey k;
    k.Add(sprite.looks.Identity()).Add(reinterpret_cast<uintptr_t>(sprite.pixels.data())).Add(how.dest);
    k.Add(static_cast<uint64_t>(((how.quarterTurns % 4) + 4) % 4) | (how.flipX ? 4u : 0u) | (how.flipY ? 8u : 0u));
    k.Add(how.tint.ToRgba()).Add(how.clip);
    return k.value;
}

uint64_t DrawList::KeyOf(const SpriteDraw& how, const PreparedSprite& prepared) const {
    // What a mask lets through is the caller's to know: such a drawing counts as changed each frame.
    return how.mask ? DrawKey{prepared.key}.Add(frames).value : prepared.key;
}

void DrawList::AddPrepared(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared) {
    if (!prepared.look) return;
    Command& c = Next(Kind::Prepared, prepared.touched, KeyOf(how, prepared));
    c.sprite = &sprite;
    c.how = &how;
    c.prepared = &prepared;
}

void DrawList::AddSprite(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared) {
    if (!prepared.look) return;
    Command& c = Next(Kind::Sprite, prepared.touched, KeyOf(how, prepared));
    c.sprite = &sprite;
    // Kept from frame to frame, so a copy of a drawing without a mask allocates nothing.
    if (ownSpritesUsed == ownSprites.size()) ownSprites.emplace_back();
    c.at = static_cast<uint32_t>(ownSpritesUsed);
    OwnSprite& own = ownSprites[ownSpritesUsed++];
    own.how = how;
    own.prepared = prepared;
}

void DrawList::AddFill(const PixelRect& rect, Color colour, const PixelRect* clip) {
    PixelRect area = rect;
    if (clip) area = area.Intersect(*clip);
    if (area.Intersect(screen).Empty()) return;
    Command& c = Next(Kind::Fill, area, DrawKey().Add(2).Add(area).Add(colour.ToRgba()).value);
    c.at = static_cast<uint32_t>(fills.size());
    fills.push_back(colour);
}

void DrawList::AddClear(Rgba colour) {
    Command& c = Next(Kind::Clear, screen, DrawKey().Add(3).Add(colour).value);
    c.at = static_cast<uint32_t>(clears.size());
    clears.push_back(colour);
}

void DrawList::AddText(const PixelFont& font, std::string_view text, int x, int y, Color colour, int scale,
                       TextAlign align, const PixelRect* clip) {
    if (scale < 1) scale = 1;
    // Every glyph cell of every line, as the painter places them.
    int x0 = 0, y0 = y, x1 = 0, y1 = y;
    bool any = false;
    int lineTop = y;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            const int width = font.MeasureWidth(line, scale);
            const int left = align == TextAlign::Left ? x : align == TextAlign::Center ? x - width / 2 : x - width;
            const int right =
                left + static_cast<int>(line.size() - 1) * font.Advance() * scale + font.GlyphWidth() * scale;
            x0 = any ? std::min(x0, left) : left;
            x1 = any ? std::max(x1, right) : right;
            y0 = any ? y0 : lineTop;
            y1 = lineTop + font.GlyphHeight() * scale;
            any = true;
        }
        lineTop += font.LineHeight() * scale;
        start = end + 1;
    }
    if (!any) return;
    PixelRect area{x0, y0, x1 - x0, y1 - y0};
    if (clip) area = area.Intersect(*clip);
    if (area.Intersect(screen).Empty()) return;
    DrawKey k;
    k.Add(4).Add(reinterpret_cast<uintptr_t>(&font)).Add(area).Add(colour.ToRgba());
    k.Add((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y));
    k.Add(static_cast<uint64_t>(scale) << 2 | static_cast<uint64_t>(align));
    k.Add(text.size());
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + i, std::min<size_t>(8, text.size() - i));
        k.Add(chunk);
    }
    Command& c = Next(Kind::Text, area, k.value);
    c.at = static_cast<uint32_t>(texts.size());
    texts.push_back(Text{&font, characters.size(), text.size(), x, y, scale, align, colour});
    characters.append(text);
}

void DrawList::PaintWithin(Painter& painter, const Command& c, const PixelRect& within) const {
    switch (c.kind) {
        case Kind::Prepared: painter.DrawPreparedWithin(*c.sprite, *c.how, *c.prepared, within); break;
        case Kind::Sprite: {
            const OwnSprite& own = ownSprites[c.at];
            painter.DrawPreparedWithin(*c.sprite, own.how, own.prepared, within);
            break;
        }
        case Kind::Fill: painter.FillRect(c.area, fills[c.at], &within); break;
        case Kind::Clear: painter.FillExact(within, clears[c.at]); break;
        case Kind::Text: {
            const Text& t = texts[c.at];
            painter.DrawText(*t.font, std::string_view(characters).substr(t.from, t.length), t.x, t.y, t.colour,
                             t.scale, t.align, &within);
            break;
        }
    }
}

namespace {
// A tile's fold takes each drawing in turn; each step is one to one in the drawing's key, so a
// tile whose drawings differ from last frame's in one key never folds to last frame's number.
inline uint64_t Fold(uint64_t fold, uint64_t key) { return (fold ^ key) * 0x9e3779b97f4a7c15ull; }

// Columns tx0 to tx1 of a row's mask.
inline uint64_t Columns(int tx0, int tx1) { return (~0ull >> (63 - tx1)) & (~0ull << tx0); }
}  // namespace

void DrawList::Paint(Painter& painter, Rgba background, bool fromLast) {
    std::fill(folds.begin(), folds.end(), DrawKey().Add(background).value);
    for (size_t i = 0; i < used; ++i) {
        const Slot& c = slots[i];
        for (int ty = c.ty0; ty <= c.ty1; ++ty) {
            uint64_t* row = &folds[static_cast<size_t>(ty) * kColumns];
            for (int tx = c.tx0; tx <= c.tx1; ++tx) row[tx] = Fold(row[tx], c.key);
        }
    }
    int count = 0;
    for (int ty = 0; ty < rows; ++ty) {
        uint64_t mask = 0;
        for (int tx = 0; tx < columns; ++tx) {
            const size_t t = static_cast<size_t>(ty) * kColumns + tx;
            if (!fromLast || folds[t] != lastFolds[t]) mask |= 1ull << tx;
        }
        changedRows[ty] = mask;
        count += std::popcount(mask);
    }
    std::swap(folds, lastFolds);
    tilesPainted = count;
    if (count == 0) return;
    if (count == columns * rows) {
        painter.FillExact(screen, background);
        for (size_t i = 0; i < used; ++i)
            if (!commands[i].area.Empty()) PaintWithin(painter, commands[i], commands[i].area);
        return;
    }
    // Runs of changed tiles in a row: the lowest set bit and the ones after it.
    const auto eachRun = [](uint64_t mask, auto&& run) {
        while (mask) {
            const int from = std::countr_zero(mask);
            const int length = std::countr_one(mask >> from);
            run(from, from + length);
            mask = from + length >= 64 ? 0 : mask & (~0ull << (from + length));
        }
    };
    for (int ty = 0; ty < rows; ++ty)
        eachRun(changedRows[ty],
                [&](int from, int to) { painter.FillExact(TileRun(ty, from, to, screen), background); });
    // Each drawing again, in order, over the runs of changed tiles it touches.
    for (size_t i = 0; i < used; ++i) {
        const Slot& slot = slots[i];
        if (slot.tx0 > slot.tx1) continue;
        const uint64_t columns = Columns(slot.tx0, slot.tx1);
        uint64_t any = 0;
        for (int ty = slot.ty0; ty <= slot.ty1; ++ty) any |= changedRows[ty] & columns;
        if (!any) continue;
        const Command& c = commands[i];
        for (int ty = slot.ty0; ty <= slot.ty1; ++ty)
            eachRun(changedRows[ty] & columns, [&](int from, int to) {
                const PixelRect within = TileRun(ty, from, to, screen).Intersect(c.area);
                if (!within.Empty()) PaintWithin(painter, c, within);
            });
    }
}

}  // namespace iv
