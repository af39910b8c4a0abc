// Sprite sheet text: palettes, grids, derived sprites, error messages, and the shipped sheets.
#include <gtest/gtest.h>

#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteSheet.h"

namespace iv::test {

namespace {
// Checks the sprite sheet text format from parsing to lookup. Sheet text goes through
// SpriteSheet::Parse, which gives either the sprites in the order the sheet defines them or an
// error naming the file and line. Rotated is also driven directly on a hand-built sprite, so a
// wrong turn can be told from a wrong parse. The last tests load several sheets into one
// SpriteLibrary and then the game's own through RenderSystem.
constexpr Rgba kR{255, 0, 0, 255}, kB{0, 0, 255, 255}, kG{0, 255, 0, 255}, kNone{0, 0, 0, 0};

// A failed parse is recorded as a non-fatal failure and gives an empty vector, so a caller must
// assert the size before it indexes the result.
std::vector<Sprite> ParseOk(const std::string& text) {
    std::string error;
    auto sprites = SpriteSheet::Parse(text, "t.txt", error);
    EXPECT_TRUE(sprites) << error;
    return sprites ? *sprites : std::vector<Sprite>{};
}
}  // namespace

// An "up" arrow marked red at its tip gives the other directions by turning.
TEST(SpriteSheet, GridsPalettesAndDerivedSprites) {
    auto sprites = ParseOk(R"(# comment
palette
R ff0000
B 0000ff
G 00ff00
# 50 % green
g 00ff0080

sprite up pivot 0.5 0 ppu 8
.R.
BBB

rotate right up 90
rotate down up 180
rotate left up 270
flip upside up y
swap greenish up BG Rg
)");
    // One drawn sprite and five derived ones. The indices used below follow the order of the lines
    // in the sheet, so a line put in between shifts them.
    ASSERT_EQ(sprites.size(), 6u);
    const Sprite& up = sprites[0];
    EXPECT_EQ(up.name, "up");
    EXPECT_EQ(up.width, 3);
    EXPECT_EQ(up.height, 2);
    EXPECT_EQ(up.At(0, 0), kNone);
    EXPECT_EQ(up.At(1, 0), kR);
    EXPECT_EQ(up.pixelsPerUnit, 8);
    EXPECT_EQ(up.pivot, (Vec2{0.5f, 0}));
    const Sprite& right = sprites[1];
    ASSERT_EQ(right.width, 2);
    ASSERT_EQ(right.height, 3);
    // A clockwise quarter turn takes pixel (x, y) to (height - 1 - y, x): the tip at (1, 0) of the
    // picture 2 high lands at (1, 1).
    EXPECT_EQ(right.At(1, 1), kR);  // the tip points right
    EXPECT_EQ(right.At(0, 0), kB);
    EXPECT_EQ(right.pivot, (Vec2{0, 0.5f}));  // the base, once at the bottom, is now on the left
    EXPECT_EQ(sprites[2].At(1, 1), kR);       // down: the tip at the bottom
    EXPECT_EQ(sprites[3].At(0, 1), kR);       // left
    EXPECT_EQ(sprites[4].At(1, 1), kR);       // mirrored upside down
    // The swap pairs letters by position, B with R and G with g: blue pixels become G and the red
    // tip becomes g, whose 80 in hex is alpha 128.
    EXPECT_EQ(sprites[5].At(0, 1), kG);
    EXPECT_EQ(sprites[5].At(1, 0), (Rgba{0, 255, 0, 128}));
}

// Every pixel and the pivot of each turn of a picture with no symmetry, turns beyond a whole
// one and backwards included.
TEST(SpriteSheet, RotationsTurnEveryPixelAndThePivot) {
    constexpr Rgba kW{255, 255, 255, 255};
    Sprite up;
    up.width = 3;
    up.height = 2;
    // Red stands in two places, so the tests need the whole list and not one colour's position.
    up.pixels = {kR, kG, kB, kW, kNone, kR};  // rows "RGB" over "W.R"
    up.pivot = {0.25f, 0.75f};
    up.pixelsPerUnit = 8;
    struct Case {
        int turns;
        int width;
        std::vector<Rgba> pixels;
        Vec2 pivot;
    };
    // The first row of the right turn is the left column read from the bottom up, W then R. The
    // pivot goes from (x, y) to (y, 1 - x), here (0.25, 0.75) to (0.75, 0.75).
    const Case right{1, 2, {kW, kR, kNone, kG, kR, kB}, {0.75f, 0.75f}};
    const Case down{2, 3, {kR, kNone, kW, kB, kG, kR}, {0.75f, 0.25f}};
    const Case left{3, 2, {kB, kR, kG, kNone, kR, kW}, {0.25f, 0.25f}};
    const Case same{0, 3, up.pixels, up.pivot};
    // Turns count modulo four, negative ones too: 5 is 1, -1 is 3 and -2 is 2.
    for (const Case& c : {same, right, down, left, Case{5, 2, right.pixels, right.pivot},
                          Case{-1, 2, left.pixels, left.pivot}, Case{-2, 3, down.pixels, down.pivot}}) {
        const Sprite turned = up.Rotated(c.turns, "turned");
        EXPECT_EQ(turned.name, "turned");
        EXPECT_EQ(turned.width, c.width) << c.turns;
        EXPECT_EQ(turned.height, 6 / c.width) << c.turns;
        EXPECT_EQ(turned.pixels, c.pixels) << c.turns;
        EXPECT_EQ(turned.pivot, c.pivot) << c.turns;
        EXPECT_EQ(turned.pixelsPerUnit, 8) << c.turns;
    }
}

TEST(SpriteSheet, BrokenSheetsSayWhereAndWhat) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lines count from 1 and blank ones count too: in the first case the short row is the sixth
    // line, after the empty third.
    for (const Case& c :
         {Case{"palette\nR ff0000\n\nsprite a\nRR\nR\n", "t.txt:6: row is 1 wide, expected 2"},
          Case{"sprite a\nRx\n", "t.txt:2: character 'R' is not in the palette"},
          Case{"palette\nR fg0000\n", "t.txt:2: bad colour \"fg0000\""},
          Case{"picture a\n", "t.txt:1: unknown keyword \"picture\""},
          Case{"palette\n. 000000\n\nsprite a\n..\n\nrotate b a 45\n", "t.txt:7: rotate takes 90, 180 or 270"},
          Case{"rotate b a 90\n", "t.txt:1: no sprite \"a\" earlier in this sheet"},
          Case{"palette\n. 000000\n\nsprite a\n.\n\nsprite a\n.\n", "t.txt:7: sprite \"a\" is defined twice"}}) {
        std::string error;
        EXPECT_FALSE(SpriteSheet::Parse(c.text, "t.txt", error));
        // Searching backwards from position 0 matches only at the start, so the message may go on
        // after the expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(SpriteSheet, LibraryKeepsLoadingPastABrokenSheetAndFindsByName) {
    SpriteLibrary lib;
    std::vector<std::string> errors;
    // The return value counts the sprites added, not those in the sheet: the third sheet holds two
    // and gives 1, since "a" is taken.
    EXPECT_EQ(lib.AddSheet("palette\nR ff0000\n\nsprite a\nR\n", "one", errors), 1);
    EXPECT_EQ(lib.AddSheet("sprite b\nZ\n", "two", errors), 0);
    EXPECT_EQ(lib.AddSheet("palette\nB 0000ff\n\nsprite a\nB\n\nsprite c\nB\n", "three", errors), 1);
    // Errors are appended to the caller's list: one for the unknown letter in "two", one for the
    // second "a".
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("sprite \"a\" already exists"), std::string::npos);
    EXPECT_EQ(lib.Find("a")->At(0, 0), kR);  // the first one stays
    EXPECT_TRUE(lib.Find("c"));
    EXPECT_FALSE(lib.Find("b"));
    EXPECT_EQ(lib.LoadDirectory("/nonexistent/sprites", errors), 0);
    EXPECT_NE(errors.back().find("cannot be read"), std::string::npos);
}

TEST(SpriteSheet, ShippedSheetsAndFontLoadCleanly) {
    ManualClock clock;
    Engine engine(EngineConfig{&clock, 1});
    RenderSystem render(engine);
    // The streamed front() is evaluated only when the check fails, thus never on an empty list.
    EXPECT_TRUE(render.LoadErrors().empty()) << render.LoadErrors().front();
    for (const char* name : {"brick", "armor", "ice", "grass", "tank_up", "tank_left", "bullet_up"})
        EXPECT_TRUE(render.sprites().Find(name)) << name;
    ASSERT_TRUE(render.font());
    for (int c = 32; c <= 126; ++c) EXPECT_TRUE(render.font()->HasGlyph(static_cast<char>(c))) << char(c);
}

}  // namespace iv::test
