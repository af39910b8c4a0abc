// The fast painter against the straightforward one on the same pixels: random pictures (clear,
// opaque and translucent pixels) stretched, clipped, turned, mirrored, tinted and masked over
// a random screen, rectangles and text, and a clear that skips what opaque pictures cover.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/RandomPictures.h"

namespace iv {
namespace {

// Sends the same calls in the same order to two painters, one in the default mode and one in
// PainterMode::Straightforward, then compares their framebuffers byte for byte. Pictures, draws
// and screens come from generators with fixed seeds, so a failing run can be repeated. In the
// first two tests both frames start as copies of one random screen. In the last they start
// different, so they can only agree if each pixel is either cleared or painted over.
TEST(Painter, FastPaintsWhatTheStraightforwardPainterPaints) {
    std::mt19937 rng(20240601);
    std::vector<Sprite> sprites;
    for (int i = 0; i < 40; ++i) sprites.push_back(RandomSprite(rng, i));
    for (int round = 0; round < 25; ++round) {
        Framebuffer fast = RandomScreen(rng);
        // Copied before either painter draws, so pixels that no call touches are equal too.
        Framebuffer plain = fast;
        Painter f(fast), p(plain, PainterMode::Straightforward);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(sprites.size()) - 1), what(0, 9);
        for (int i = 0; i < 150; ++i) {
            const int w = what(rng);
            if (w == 0) {
                // pick gives 0 to 39, so x runs from -50 to 730, y from -30 to 438 and the size
                // from 0 x 0 to 117 x 78: some rectangles are empty and some start off the left or
                // top edge.
                const PixelRect r{pick(rng) * 20 - 50, pick(rng) * 12 - 30, pick(rng) * 3, pick(rng) * 2};
                const Color c = RandomTint(rng);
                f.FillRect(r, c);
                p.FillRect(r, c);
                continue;
            }
            // The same picture drawn many times, as sprites are: its looks are made once and kept.
            const Sprite& s = sprites[static_cast<size_t>(pick(rng))];
            const SpriteDraw how = RandomDraw(rng, s);
            f.DrawSprite(s, how);
            p.DrawSprite(s, how);
        }
        // Compared once after all 150 steps, so the pixel named is where the round ended up
        // different, not which call caused it.
        ASSERT_TRUE(fast.rgba == plain.rgba) << "round " << round << ": " << FirstDifference(fast, plain);
    }
}

TEST(Painter, TextIsPaintedAlikeClippedAndTranslucent) {
    std::string error;
    auto font = PixelFont::Parse("size 3 3\nglyph A\n#.#\n.#.\n#.#\nglyph B\n###\n#..\n###\n", "font", error);
    ASSERT_TRUE(font) << error;
    std::mt19937 rng(7);
    Framebuffer fast = RandomScreen(rng);
    Framebuffer plain = fast;
    Painter f(fast), p(plain, PainterMode::Straightforward);
    const PixelRect clip{100, 40, 50, 30};
    struct Case {
        const char* text;
        int x, y, scale;
        TextAlign align;
        Color colour;
        const PixelRect* clip;
    } cases[] = {{"AB\nBA?", 10, 10, 1, TextAlign::Left, Color::White(), nullptr},
                 {"ABAB", 120, 50, 3, TextAlign::Center, Color{1, 0.5f, 0, 0.6f}, &clip},
                 {"BB", 955, 535, 4, TextAlign::Right, Color{0, 1, 1, 1}, nullptr},
                 {"AAA", -5, 530, 2, TextAlign::Left, Color{0.2f, 0.2f, 0.9f, 0.3f}, nullptr}};
    // The cases are painted over one another. The third starts at row 535 and is 3 * 4 = 12 rows
    // high, so it runs past the bottom of the frame; the fourth starts 5 pixels left of it.
    for (const Case& c : cases) {
        f.DrawText(*font, c.text, c.x, c.y, c.colour, c.scale, c.align, c.clip);
        p.DrawText(*font, c.text, c.x, c.y, c.colour, c.scale, c.align, c.clip);
    }
    EXPECT_TRUE(fast.rgba == plain.rgba) << FirstDifference(fast, plain);
}

TEST(Painter, TheClearSkipsOnlyWhatOpaquePicturesPaintOver) {
    std::mt19937 rng(99);
    Sprite solid = RandomSprite(rng, 0);  // wholly opaque
    Sprite holed = RandomSprite(rng, 1);
    std::vector<SpriteDraw> draws;
    // The parity of i picks the picture here and in both loops below. They must agree, because
    // RandomDraw works out the destination size from the picture it is given.
    for (int i = 0; i < 60; ++i) draws.push_back(RandomDraw(rng, i % 2 ? holed : solid));
    Framebuffer fast = RandomScreen(rng);
    Framebuffer plain = RandomScreen(rng);  // what lay under the clear must not matter
    Painter f(fast), p(plain, PainterMode::Straightforward);
    Coverage covered;
    int coveredPictures = 0;
    for (size_t i = 0; i < draws.size(); ++i) {
        const PixelRect r = f.CoveredBy(i % 2 ? holed : solid, draws[i]);
        coveredPictures += !r.Empty();
        covered.Mark(r);
    }
    // With hardly anything covered, the clear would have nothing to skip and the comparison below
    // would prove little.
    EXPECT_GT(coveredPictures, 5);
    const Rgba background{12, 12, 16, 255};
    // Coverage has to be gathered in full before this call, and the same draws must follow it: a
    // skipped pixel keeps its old random bytes until a picture paints over it.
    f.ClearUncovered(background, covered);
    p.Clear(background);
    for (size_t i = 0; i < draws.size(); ++i) {
        f.DrawSprite(i % 2 ? holed : solid, draws[i]);
        p.DrawSprite(i % 2 ? holed : solid, draws[i]);
    }
    EXPECT_TRUE(fast.rgba == plain.rgba) << FirstDifference(fast, plain);
}

}  // namespace
}  // namespace iv
