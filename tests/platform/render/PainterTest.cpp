// The fast painter against the straightforward one on the same pixels: random pictures (clear,
// opaque and translucent pixels) stretched, clipped, turned, mirrored, tinted and masked over
// a random screen, rectangles and text, and a clear that skips what opaque pictures cover.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace iv {
namespace {

Sprite RandomSprite(std::mt19937& rng, int index) {
    std::uniform_int_distribution<int> size(1, 24), byte(0, 255), kind(0, 5);
    Sprite s;
    s.name = "random" + std::to_string(index);
    s.width = size(rng);
    s.height = size(rng);
    // Some pictures wholly opaque, the rest a mixture of clear, opaque and translucent pixels.
    const bool solid = index % 3 == 0;
    for (int i = 0; i < s.width * s.height; ++i) {
        const int k = solid ? 5 : kind(rng);
        const uint8_t a = k <= 1 ? 0 : k == 2 ? static_cast<uint8_t>(byte(rng)) : 255;
        s.pixels.push_back(
            Rgba{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), a});
    }
    return s;
}

Color RandomTint(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4), byte(0, 255);
    const auto f = [&] { return byte(rng) / 255.0f; };
    switch (kind(rng)) {
        case 0:
        case 1: return Color::White();
        case 2: return Color::White().WithAlpha(f());
        case 3: return Color{f(), f(), f(), 1};
        default: return Color{f(), f(), f(), f()};
    }
}

SpriteDraw RandomDraw(std::mt19937& rng, const Sprite& s) {
    std::uniform_int_distribution<int> x(-40, 980), y(-40, 560), scale(0, 3), turn(-5, 5), coin(0, 1), clipKind(0, 3);
    SpriteDraw how;
    how.quarterTurns = turn(rng);
    const bool sideways = ((how.quarterTurns % 4) + 4) % 2 == 1;
    const int w = sideways ? s.height : s.width, h = sideways ? s.width : s.height;
    // One to one most often (the world's tiles), else stretched or shrunk.
    const int k = scale(rng);
    how.dest = {x(rng), y(rng),
                k == 0   ? w
                : k == 1 ? w * 3
                         : std::max(1, w * 2 / 3 + k),
                k == 0   ? h
                : k == 1 ? h * 2
                         : std::max(1, h * 3 / 4 + k)};
    how.flipX = coin(rng);
    how.flipY = coin(rng);
    how.tint = RandomTint(rng);
    if (clipKind(rng) == 0) how.clip = {how.dest.x + 2, how.dest.y + 1, how.dest.w / 2 + 1, how.dest.h / 2 + 1};
    if (clipKind(rng) == 0) how.mask = [](int px, int py) { return (px * 7 + py * 3) % 5 != 0; };
    return how;
}

Framebuffer RandomScreen(std::mt19937& rng) {
    Framebuffer f;
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : f.rgba) b = static_cast<uint8_t>(byte(rng));
    return f;
}

// The first differing pixel, for the failure message.
std::string FirstDifference(const Framebuffer& a, const Framebuffer& b) {
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0) {
            const size_t p = i / 4;
            return "pixel (" + std::to_string(p % a.width) + ", " + std::to_string(p / a.width) + ")";
        }
    return "none";
}

TEST(Painter, FastPaintsWhatTheStraightforwardPainterPaints) {
    std::mt19937 rng(20240601);
    std::vector<Sprite> sprites;
    for (int i = 0; i < 40; ++i) sprites.push_back(RandomSprite(rng, i));
    for (int round = 0; round < 25; ++round) {
        Framebuffer fast = RandomScreen(rng);
        Framebuffer plain = fast;
        Painter f(fast), p(plain, PainterMode::Straightforward);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(sprites.size()) - 1), what(0, 9);
        for (int i = 0; i < 150; ++i) {
            const int w = what(rng);
            if (w == 0) {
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
    EXPECT_GT(coveredPictures, 5);
    const Rgba background{12, 12, 16, 255};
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
