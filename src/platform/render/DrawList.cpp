// Recording a frame's drawings and painting only the tiles they changed.
#include "platform/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/render/StaticLayer.h"

namespace iv {

// Records drawings as commands, each with a key and the span of tiles it touches, then repaints
// the tiles whose folded keys differ from those of the previous Paint. A frame runs Begin, then
// the Add calls in drawing order, then Paint. Begin resets the counts but keeps the storage, so
// commands, slots and copied sprites are reused. Extra data for fills, clears, texts and copied
// sprites sits in separate lists, found by the command's index. Paint leaves its folds behind as
// the ones the next frame is compared with.
void DrawList::Begin() {
    screen = {0, 0, Screen::Width(), Screen::Height()};
    // Rounded up so that a partial tile counts: 540 pixels give 34 rows, the last only 12 pixels
    // high.
    columns = (screen.w + kTile - 1) / kTile;
    rows = (screen.h + kTile - 1) / kTile;
    used = 0;
    ownSpritesUsed = 0;
    fills.clear();
    clears.clear();
    texts.clear();
    characters.clear();
    // Never reset, because KeyOf mixes it into the key of masked drawings to make that key differ
    // from frame to frame.
    ++frames;
}

// Commands and slots grow together and share an index. The returned reference holds only until the
// next call, which may move the storage.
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
        // A first column past the last marks a drawing that touches no tile. The row fields may
        // keep old values, as no column is then visited.
        slot.tx0 = 1;
        slot.tx1 = 0;
    } else {
        slot.tx0 = static_cast<uint8_t>(c.area.x / kTile);
        slot.ty0 = static_cast<uint8_t>(c.area.y / kTile);
        // The last pixel decides the last tile: x 10 with width 6 ends at pixel 15 in tile 0,
        // while width 7 reaches tile 1.
        slot.tx1 = static_cast<uint8_t>((c.area.x + c.area.w - 1) / kTile);
        slot.ty1 = static_cast<uint8_t>((c.area.y + c.area.h - 1) / kTile);
    }
    return c;
}

uint64_t DrawList::SpriteKey(const Sprite& sprite, const SpriteDraw& how) {
    DrawKey k;
    k.Add(sprite.looks.Identity()).Add(reinterpret_cast<uintptr_t>(sprite.pixels.data())).Add(how.dest);
    // Turns are brought into 0 to 3 so equal rotations share a key: -1 becomes 3, and with flipX
    // the packed value is 7.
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
    // An index rather than a pointer, since ownSprites may move as it grows. The sprite itself is
    // not copied and must last until Paint.
    c.at = static_cast<uint32_t>(ownSpritesUsed);
    OwnSprite& own = ownSprites[ownSpritesUsed++];
    own.how = how;
    own.prepared = prepared;
}

void DrawList::AddFill(const PixelRect& rect, Color colour, const PixelRect* clip) {
    PixelRect area = rect;
    if (clip) area = area.Intersect(*clip);
    if (area.Intersect(screen).Empty()) return;
    // The leading number sets fills apart from clears (3) and texts (4). The clipped area is
    // enough for the key because a fill has one colour throughout.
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
    // Empty lines add nothing to the box but still move lineTop down. At the end of the text,
    // start becomes size + 1 and stops the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            const int width = font.MeasureWidth(line, scale);
            const int left = align == TextAlign::Left ? x : align == TextAlign::Center ? x - width / 2 : x - width;
            // The last glyph counts without the gap after it: 3 characters with advance 6, glyph
            // width 5 and scale 2 span 24 + 10 = 34 pixels.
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
    // Casting to 32 bits first keeps a negative y from spreading its sign over the half that holds
    // x.
    k.Add((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y));
    k.Add(static_cast<uint64_t>(scale) << 2 | static_cast<uint64_t>(align));
    // The last chunk is padded with zeros, so the length is needed to tell a short text from one
    // that really ends in zero bytes.
    k.Add(text.size());
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + i, std::min<size_t>(8, text.size() - i));
        k.Add(chunk);
    }
    Command& c = Next(Kind::Text, area, k.value);
    c.at = static_cast<uint32_t>(texts.size());
    // The text is stored as an offset and a length, since appending may move the characters. The
    // offset must be read before the append below.
    texts.push_back(Text{&font, characters.size(), text.size(), x, y, scale, align, colour});
    characters.append(text);
}

// The caller keeps `within` inside the command's area. Text relies on this, because its clip is
// kept nowhere else.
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

void DrawList::Paint(Painter& painter, Rgba background, bool fromLast, const StaticLayer* under) {
    // Only the rows of the shape in force are folded and compared.
    const size_t tiles = static_cast<size_t>(rows) * kColumns;
    // Folds start from the layer's own, or from the background's key, so a change in either also
    // marks the tiles as changed.
    if (under)
        std::copy(under->Folds(), under->Folds() + tiles, folds.begin());
    else
        std::fill(folds.begin(), folds.begin() + static_cast<std::ptrdiff_t>(tiles), DrawKey().Add(background).value);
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
    // This frame's folds become the next comparison's reference; the old ones are overwritten when
    // the next Paint starts.
    std::swap(folds, lastFolds);
    tilesPainted = count;
    if (count == 0) return;
    Framebuffer& target = painter.frame();
    // A changed tile starts from the background, or from the layer's picture of it.
    const auto clear = [&](const PixelRect& r) {
        if (!under) {
            painter.FillExact(r, background);
            return;
        }
        const Framebuffer& picture = under->Picture();
        for (int y = r.y; y < r.y + r.h; ++y) {
            // One offset serves both buffers, so the layer's picture must be as wide as the
            // target.
            const size_t at = (static_cast<size_t>(y) * target.width + r.x) * 4;
            std::memcpy(&target.rgba[at], &picture.rgba[at], static_cast<size_t>(r.w) * 4);
        }
    };
    // With every tile changed, each drawing is painted once over its whole area instead of in
    // pieces.
    if (count == columns * rows) {
        clear(screen);
        for (size_t i = 0; i < used; ++i)
            if (!commands[i].area.Empty()) PaintWithin(painter, commands[i], commands[i].area);
        return;
    }
    // All changed tiles are cleared before any drawing is repeated, as a later clear would wipe
    // out what was already painted there.
    for (int ty = 0; ty < rows; ++ty)
        EachRun(changedRows[ty], [&](int from, int to) { clear(TileRun(ty, from, to, screen)); });
    // Each drawing again, in order, over the runs of changed tiles it touches.
    for (size_t i = 0; i < used; ++i) {
        const Slot& slot = slots[i];
        if (slot.tx0 > slot.tx1) continue;
        // This local is a bit mask that hides the member of the same name: tiles 2 to 4 give
        // binary 11100.
        const uint64_t columns = Columns(slot.tx0, slot.tx1);
        uint64_t any = 0;
        for (int ty = slot.ty0; ty <= slot.ty1; ++ty) any |= changedRows[ty] & columns;
        if (!any) continue;
        const Command& c = commands[i];
        for (int ty = slot.ty0; ty <= slot.ty1; ++ty)
            EachRun(changedRows[ty] & columns, [&](int from, int to) {
                const PixelRect within = TileRun(ty, from, to, screen).Intersect(c.area);
                if (!within.Empty()) PaintWithin(painter, c, within);
            });
    }
}

}  // namespace iv
