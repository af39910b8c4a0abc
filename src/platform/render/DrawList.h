// A frame's drawings, recorded in order, then painted only where the picture changed since the
// last frame painted from the list into the same framebuffer.
//
// The screen is cut into tiles. Each drawing carries a number made of everything its pixels
// depend on (the picture's identity, where and how it is drawn, the text, the colour), and each
// tile folds, in drawing order, the numbers of the drawings that touch it. A tile whose fold is
// the last frame's shows the same pixels as then and is left alone; every other tile is cleared
// to the background and painted again by the drawings that touch it, clipped to it. Painting a
// drawing in pieces gives the pixels painting it whole gives, so the picture is the one a full
// repaint would make (the tests hold it to the straightforward painter frame by frame).
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/Color.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelFont.h"
#include "platform/render/Sprite.h"

namespace iv {

class StaticLayer;

// A running number made of values in order (splitmix64's finaliser mixes each in).
struct DrawKey {
    uint64_t value = 0x243f6a8885a308d3ull;
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebull;
        x ^= x >> 31;
        return x;
    }
    DrawKey& Add(uint64_t v) {
        value = Mix(value ^ Mix(v + 0x9e3779b97f4a7c15ull));
        return *this;
    }
    DrawKey& Add(const PixelRect& r) {
        return Add((static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32) | static_cast<uint32_t>(r.y))
            .Add((static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32) | static_cast<uint32_t>(r.h));
    }
    DrawKey& Add(Rgba c) { return Add(uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16 | uint64_t{c.a} << 24); }
};

class DrawList {
public:
    static constexpr int kTile = 16;
    // Room for either shape of the screen (960 x 540 or 540 x 960); a frame uses the tiles of the
    // shape in force when its list began (ScreenTiles of them).
    static constexpr int kColumns = (Screen::kLongSide + kTile - 1) / kTile;
    static constexpr int kRows = (Screen::kLongSide + kTile - 1) / kTile;
    // The tiles of the screen's shape in force.
    static int ScreenTiles() {
        return ((Screen::Width() + kTile - 1) / kTile) * ((Screen::Height() + kTile - 1) / kTile);
    }

    // Starts a frame's list.
    void Begin();
    // A sprite prepared by its renderer; the three must stay as they are until Paint.
    void AddPrepared(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared);
    // The painter's own calls while it records (see Painter::Record).
    void AddSprite(const Sprite& sprite, const SpriteDraw& how, const PreparedSprite& prepared);
    void AddFill(const PixelRect& rect, Color colour, const PixelRect* clip);
    void AddClear(Rgba colour);
    void AddText(const PixelFont& font, std::string_view text, int x, int y, Color colour, int scale, TextAlign align,
                 const PixelRect* clip);

    // Paints the frame into the painter's framebuffer over `background`: only the tiles that
    // changed when `fromLast` says the framebuffer still holds the last frame painted from this
    // list, else every tile. With `under`, its drawings come first on every tile, painted
    // already into its picture; the list holds the rest.
    void Paint(Painter& painter, Rgba background, bool fromLast, const StaticLayer* under = nullptr);

    // A tile's fold takes each drawing in turn; each step is one to one in the drawing's key, so
    // a tile whose drawings differ from last frame's in one key never folds to last frame's number.
    static uint64_t Fold(uint64_t fold, uint64_t key) { return (fold ^ key) * 0x9e3779b97f4a7c15ull; }
    // Columns tx0 to tx1 of a row's mask.
    static uint64_t Columns(int tx0, int tx1) { return (~0ull >> (63 - tx1)) & (~0ull << tx0); }
    // Tiles `from` to `to` (one past) of tile row `row`, in pixels on `screen`.
    static PixelRect TileRun(int row, int from, int to, const PixelRect& screen) {
        return PixelRect{from * kTile, row * kTile, (to - from) * kTile, kTile}.Intersect(screen);
    }
    // Calls run(from, to) for each run of set bits of a row's mask, lowest first.
    template <typename Run>
    static void EachRun(uint64_t mask, Run&& run) {
        while (mask) {
            const int from = std::countr_zero(mask);
            const int length = std::countr_one(mask >> from);
            run(from, from + length);
            mask = from + length >= 64 ? 0 : mask & (~0ull << (from + length));
        }
    }

    // Everything the pixels of drawing `sprite` so depend on (Painter::Prepare keeps it).
    static uint64_t SpriteKey(const Sprite& sprite, const SpriteDraw& how);

    // Tiles painted by the last Paint, of ScreenTiles() (for the benchmarks and tests).
    int TilesPainted() const { return tilesPainted; }
    // The tiles the last Paint painted: a word for each of TileRows() rows, a bit a column.
    const uint64_t* ChangedRows() const { return changedRows; }
    int TileRows() const { return rows; }
    // Drawings recorded since Begin.
    size_t Drawings() const { return used; }

private:
    enum class Kind : uint8_t { Prepared, Sprite, Fill, Clear, Text };
    // Small, as a frame records a thousand: what a drawing needs beyond the renderer's own
    // (Prepared) sits in the list of its kind, at `at`.
    struct Command {
        Kind kind;
        uint32_t at;
        PixelRect area;  // the pixels it may change, on screen
        const Sprite* sprite;
        const SpriteDraw* how;  // Prepared only, as the next two
        const PreparedSprite* prepared;
    };
    struct OwnSprite {
        SpriteDraw how;
        PreparedSprite prepared;
    };
    struct Text {
        const PixelFont* font;
        size_t from, length;  // in `characters`
        int x, y, scale;
        TextAlign align;
        Color colour;
    };
    uint64_t KeyOf(const SpriteDraw& how, const PreparedSprite& prepared) const;
    Command& Next(Kind kind, const PixelRect& area, uint64_t key);
    void PaintWithin(Painter& painter, const Command& c, const PixelRect& within) const;

    // What the tiles need of each drawing, kept apart from the rest for a quick walk.
    struct Slot {
        uint64_t key;                // everything the pixels of the drawing depend on
        uint8_t tx0, ty0, tx1, ty1;  // the tiles it touches; none when tx0 > tx1
    };
    std::vector<Command> commands;
    std::vector<Slot> slots;
    size_t used = 0;
    std::vector<OwnSprite> ownSprites;
    size_t ownSpritesUsed = 0;
    std::vector<Color> fills;
    std::vector<Rgba> clears;
    std::vector<Text> texts;
    std::string characters;
    uint64_t frames = 0;
    std::vector<uint64_t> folds = std::vector<uint64_t>(static_cast<size_t>(kColumns) * kRows);
    std::vector<uint64_t> lastFolds = std::vector<uint64_t>(static_cast<size_t>(kColumns) * kRows);
    uint64_t changedRows[kRows] = {};                                   // a bit a tile: painted this frame
    PixelRect screen{0, 0, Framebuffer::kWidth, Framebuffer::kHeight};  // the frame's, from Begin
    int columns = 0, rows = 0;                                          // its tiles
    static_assert(kColumns <= 64, "a row's tiles are the bits of one word");
    int tilesPainted = 0;
};

}  // namespace iv
