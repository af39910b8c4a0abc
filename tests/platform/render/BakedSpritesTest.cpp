// The baked sprite library: what AddBaked reads back is what was baked, sprite for sprite, and
// damaged bytes are refused whole.
#include <gtest/gtest.h>

#include "app/BakedSprites.h"
#include "platform/render/SpriteLibrary.h"

namespace iv::test {

namespace {

// Translucent colours, a pivot and scale of its own, and each kind of derived sprite.
constexpr const char* kSheet = R"(palette
r ff0000
g 00ff0080
b 0000ff

sprite arrow pivot 0.25 1 ppu 8
.r.
rgr
bbb

rotate arrow_right arrow 90
flip arrow_down_m arrow y
swap arrow_blue arrow rb bg
)";

void ExpectSame(const SpriteLibrary& expected, const SpriteLibrary& got) {
    ASSERT_EQ(expected.Names(), got.Names());
    for (const std::string& name : expected.Names()) {
        SCOPED_TRACE(name);
        const SpritePtr a = expected.Find(name), b = got.Find(name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->name, b->name);
        EXPECT_EQ(a->width, b->width);
        EXPECT_EQ(a->height, b->height);
        EXPECT_EQ(a->pivot.x, b->pivot.x);
        EXPECT_EQ(a->pivot.y, b->pivot.y);
        EXPECT_EQ(a->pixelsPerUnit, b->pixelsPerUnit);
        EXPECT_TRUE(a->pixels == b->pixels);
    }
}

std::string Bake(const SpriteLibrary& library) {
    std::string error;
    auto baked = library.Baked(error);
    EXPECT_TRUE(baked) << error;
    return baked.value_or("");
}

Sprite Picture(std::string name, int width, std::vector<Rgba> pixels) {
    Sprite s;
    s.name = std::move(name);
    s.width = width;
    s.height = static_cast<int>(pixels.size()) / width;
    s.pixels = std::move(pixels);
    return s;
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace

TEST(BakedSprites, ReadBackAsBakedAndUnpackedOnce) {
    SpriteLibrary text;
    std::vector<std::string> errors;
    text.AddSheet(kSheet, "t.txt", errors);
    text.Add(Picture("made_at_run_time", 1, {Rgba{1, 2, 3, 4}}));
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::string baked = Bake(text);

    SpriteLibrary read;
    EXPECT_EQ(read.AddBaked(Bytes(baked), errors), 5);
    EXPECT_TRUE(errors.empty());
    ExpectSame(text, read);
    EXPECT_EQ(read.Find("arrow"), read.Find("arrow")) << "one picture, unpacked on the first look-up";
    EXPECT_FALSE(read.Find("arrow_left"));

    // A variant added later replaces a baked one; baking the same names again keeps the first.
    read.Add(Picture("arrow", 1, {Rgba{9, 9, 9, 255}}));
    EXPECT_EQ(read.Find("arrow")->width, 1);
    EXPECT_EQ(read.AddBaked(Bytes(baked), errors), 0);
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(read.Find("arrow")->width, 1);
}

TEST(BakedSprites, DamagedBytesAreRefusedWhole) {
    SpriteLibrary text;
    std::vector<std::string> errors;
    text.AddSheet(kSheet, "t.txt", errors);
    const std::string baked = Bake(text);
    std::string wrongMagic = baked, extra = baked + '\0', bigCount = baked;
    wrongMagic[0] = 'X';
    bigCount[4] = 9;
    std::vector<std::string> damaged = {wrongMagic, extra, bigCount};
    for (size_t n = 0; n < baked.size(); ++n) damaged.push_back(baked.substr(0, n));
    for (const std::string& bytes : damaged) {
        SpriteLibrary lib;
        errors.clear();
        EXPECT_EQ(lib.AddBaked(Bytes(bytes), errors), 0) << bytes.size() << " bytes";
        EXPECT_EQ(lib.Size(), 0u);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("baked sprites: ", 0), 0u) << errors[0];
    }

    // A pixel naming a colour past its palette paints nothing rather than reading past it.
    SpriteLibrary first;
    errors.clear();
    first.AddSheet("palette\nr ff0000\n\nsprite dot\nr\n", "d.txt", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::string one = Bake(first);
    one.back() = static_cast<char>(200);
    SpriteLibrary lib;
    ASSERT_EQ(lib.AddBaked(Bytes(one), errors), 1);
    EXPECT_EQ(lib.Find("dot")->pixels, std::vector<Rgba>{Rgba{}});
}

TEST(BakedSprites, MoreThan256ColoursCannotBeBaked) {
    SpriteLibrary lib;
    std::vector<Rgba> colours;
    for (int i = 0; i < 257; ++i)
        colours.push_back(Rgba{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0, 255});
    lib.Add(Picture("wide", 257, colours));
    std::string error;
    EXPECT_FALSE(lib.Baked(error));
    EXPECT_NE(error.find("\"wide\": more than 256 colours"), std::string::npos) << error;
}

// The game's baked art is the shipped sheets, sprite for sprite: the build baked them again.
TEST(BakedSprites, TheGamesArtIsTheShippedSheets) {
    SpriteLibrary text, baked;
    std::vector<std::string> errors;
    text.LoadDirectory(IRONVALE_SOURCE_ASSETS "/sprites", errors);
    baked.AddBaked(app::BakedSprites(), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ExpectSame(text, baked);
}

}  // namespace iv::test
