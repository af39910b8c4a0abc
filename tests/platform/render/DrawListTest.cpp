// Painting only the tiles that changed gives the picture a full straightforward repaint gives,
// frame after frame, whatever moves, turns, fades, comes, goes or changes its order, text and
// fills included; and a picture that takes another's memory is not taken for it.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Painter.h"
#include "platform/render/RandomPictures.h"

namespace iv {
namespace {

struct Drawing {
    int sprite = -1;  // -1: a filled rectangle, -2: text
    SpriteDraw how;
    Color colour;
    std::string text;
};

void Issue(Painter& painter, const std::vector<Sprite>& sprites, const PixelFont& font,
           const std::vector<Drawing>& scene) {
    for (const Drawing& d : scene) {
        if (d.sprite >= 0)
            painter.DrawSprite(sprites[static_cast<size_t>(d.sprite)], d.how);
        else if (d.sprite == -1)
            painter.FillRect(d.how.dest, d.colour, &d.how.clip);
        else
            painter.DrawText(font, d.text, d.how.dest.x, d.how.dest.y, d.colour, 2, TextAlign::Center);
    }
}

// Records the scene, paints what changed into `kept`, and compares with a fresh repaint.
void PaintAndCompare(DrawList& list, Framebuffer& kept, const std::vector<Sprite>& sprites, const PixelFont& font,
                     const std::vector<Drawing>& scene, Rgba background, bool fromLast, const std::string& where) {
    Painter fast(kept);
    list.Begin();
    fast.Record(&list);
    Issue(fast, sprites, font, scene);
    fast.Record(nullptr);
    list.Paint(fast, background, fromLast);
    Framebuffer fresh;
    Painter plain(fresh, PainterMode::Straightforward);
    plain.Clear(background);
    Issue(plain, sprites, font, scene);
    ASSERT_TRUE(kept.rgba == fresh.rgba) << where << ": " << FirstDifference(kept, fresh);
}

TEST(DrawList, PaintingWhatChangedGivesTheWholeRepaintFrameAfterFrame) {
    std::string error;
    auto font = PixelFont::Parse("size 3 3\nglyph A\n#.#\n.#.\n#.#\nglyph B\n###\n#..\n###\n", "font", error);
    ASSERT_TRUE(font) << error;
    std::mt19937 rng(4242);
    std::vector<Sprite> sprites;
    for (int i = 0; i < 30; ++i) sprites.push_back(RandomSprite(rng, i));
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sprites.size()) - 1), change(0, 11), step(-3, 3);
    std::vector<Drawing> scene;
    for (int i = 0; i < 120; ++i) {
        Drawing d;
        d.sprite = i % 15 == 0 ? -1 : i % 15 == 1 ? -2 : pick(rng);
        d.how = RandomDraw(rng, d.sprite >= 0 ? sprites[static_cast<size_t>(d.sprite)] : sprites[0]);
        d.colour = RandomTint(rng);
        d.text = i % 2 ? "ABBA" : "B\nAB";
        scene.push_back(std::move(d));
    }
    Framebuffer kept = RandomScreen(rng);
    DrawList list;
    Rgba background{10, 20, 30, 255};
    int mask = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // A few drawings change each frame; most stay as they were, as a battle's do.
        for (int n = 0; n < 6; ++n) {
            Drawing& d = scene[static_cast<size_t>(pick(rng) * 4 % scene.size())];
            switch (change(rng)) {
                case 0: d.how.dest.x += step(rng), d.how.dest.y += step(rng); break;
                case 1: ++d.how.quarterTurns; break;
                case 2: d.how.flipX = !d.how.flipX; break;
                case 3: d.how.tint = RandomTint(rng), d.colour = RandomTint(rng); break;
                case 4: d.text = d.text.size() > 6 ? "A" : d.text + "B"; break;
                case 5: std::swap(d, scene[static_cast<size_t>(pick(rng))]); break;
                case 6: d.how.clip = {d.how.dest.x, d.how.dest.y, step(rng) + 5, 9}; break;
                case 7: d.how.dest.w += 1; break;
                case 8:
                    // A mask that lets other pixels through each frame.
                    ++mask;
                    d.how.mask = [mask](int x, int y) { return (x + y + mask) % 3 != 0; };
                    break;
                case 9: scene.push_back(scene[static_cast<size_t>(pick(rng))]); break;
                case 10:
                    if (scene.size() > 20) scene.erase(scene.begin() + pick(rng));
                    break;
                default: break;
            }
        }
        if (frame == 30) background = Rgba{200, 10, 10, 255};
        PaintAndCompare(list, kept, sprites, *font, scene, background, frame > 0, "frame " + std::to_string(frame));
        if (frame > 0 && frame != 30) {
            EXPECT_LT(list.TilesPainted(), DrawList::ScreenTiles());
        }
    }
    // A masked drawing counts as changed each frame; without them, nothing changed paints
    // nothing, and the picture stands.
    for (Drawing& d : scene) d.how.mask = nullptr;
    PaintAndCompare(list, kept, sprites, *font, scene, background, true, "masks gone");
    PaintAndCompare(list, kept, sprites, *font, scene, background, true, "unchanged");
    EXPECT_EQ(list.TilesPainted(), 0);
}

TEST(DrawList, APictureMadeInAnothersMemoryIsPaintedAsItself) {
    std::mt19937 rng(5);
    std::string error;
    auto font = PixelFont::Parse("size 3 3\nglyph A\n#.#\n.#.\n#.#\n", "font", error);
    ASSERT_TRUE(font) << error;
    Sprite first = RandomSprite(rng, 0), second = RandomSprite(rng, 3);
    second.width = first.width;
    second.height = first.height;
    second.pixels.assign(first.pixels.size(), Rgba{250, 250, 0, 255});
    // The same place in memory holds one picture, then the other, drawn the same way.
    std::vector<Sprite> slot{first};
    std::vector<Drawing> scene(1);
    scene[0].sprite = 0;
    scene[0].how.dest = {100, 100, first.width * 2, first.height * 2};
    DrawList list;
    Framebuffer kept;
    const Rgba background{0, 0, 0, 255};
    PaintAndCompare(list, kept, slot, *font, scene, background, false, "first");
    const Sprite* where = &slot[0];
    slot[0] = second;
    ASSERT_EQ(where, &slot[0]);
    PaintAndCompare(list, kept, slot, *font, scene, background, true, "second in the first's place");
    EXPECT_GT(list.TilesPainted(), 0);
}

}  // namespace
}  // namespace iv
