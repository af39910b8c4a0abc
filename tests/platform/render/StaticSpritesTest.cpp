// Static sprites are kept drawn in a picture of their own and not looked at each frame: every
// frame is still the picture painted afresh, whatever happens to them (they go, come, move with
// a parent, change their picture or colour, change places in the drawing order, something
// passes under or over them, the camera or the screen's shape changes), and an untouched one
// costs a frame nothing: it is neither recorded nor painted again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/RenderWorld.h"

namespace iv::test {
namespace {

struct Field {
    RenderWorld w;
    GameObject* map = nullptr;
    std::vector<SpriteRenderer*> tiles;  // a row of bricks (red), ice under (blue), grass over (green)
    SpriteRenderer* tank = nullptr;      // moves; not static
    Framebuffer plain;

    Field() {
        w.MainCamera();
        map = &w.engine.CreateObject("Map");
        for (int i = 0; i < 8; ++i) {
            tiles.push_back(&Tile("red", {-6.5f + i, -8.5f, 0}));
            tiles.push_back(&Tile("blue", {-6.5f + i, -10.5f, 1}));
            tiles.push_back(&Tile(i % 2 ? "green" : "halfwhite", {-6.5f + i, -12.5f, -1}));
        }
        tank = &w.SpriteAt("yellow", {-9.0f, -12.5f, 0}, {2, 2});
        // Drawn after each frame, when what the frame removed has gone, as the painting afresh
        // beside it sees it (the frame itself passes on its drawing, which keeps following them).
        w.render.SetFrameWanted([] { return false; });
    }
    SpriteRenderer& Tile(const char* sprite, Vec3 at) {
        SpriteRenderer& r = w.SpriteAt(sprite, at);
        r.gameObject().SetParent(map);
        r.SetStatic(true);
        return r;
    }
    // A frame drawn, held to the straightforward painter's.
    void Frame(const std::string& where) {
        w.Frame();
        w.render.Draw();
        plain.Resize(Screen::Width(), Screen::Height());
        w.render.DrawInto(plain, PainterMode::Straightforward);
        ASSERT_TRUE(w.render.frame().rgba == plain.rgba) << where;
    }
};

}  // namespace

TEST(StaticSprites, EveryFrameIsTheStraightforwardPictureWhateverHappensToThem) {
    struct Step {
        const char* what;
        std::function<void(Field&)> act;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "ripple";
    controller->AddState("ripple", {"cyan", "magenta"}, 6, true);
    const Step steps[] = {
        {"nothing", [](Field&) {}},
        {"the tank drives in under the grass",
         [](Field& f) {
             f.tank->gameObject().SetPosition({-5, -12.5f, 0});
         }},
        {"the tank drives on under the grass",
         [](Field& f) {
             f.tank->gameObject().SetPosition({-3, -12.5f, 0});
         }},
        {"the tank leaves the grass",
         [](Field& f) {
             f.tank->gameObject().SetPosition({-3, -15.5f, 0});
         }},
        {"a brick goes", [](Field& f) { f.tiles[0]->SetEnabled(false); }},
        {"it comes back", [](Field& f) { f.tiles[0]->SetEnabled(true); }},
        {"a brick is removed", [](Field& f) { f.w.engine.Destroy(f.tiles[3]->gameObject()); }},
        {"a tile is built over the tank, newer in front",
         [](Field& f) {
             f.tank->gameObject().SetPosition({5, -16.5f, 0});
             f.tiles.push_back(&f.Tile("white", {5.5f, -16.5f, 0}));
         }},
        {"a brick moves",
         [](Field& f) {
             f.tiles[6]->gameObject().SetPosition({-6.5f, -17.5f, 0});
         }},
        {"the map moves",
         [](Field& f) {
             f.map->SetPosition({1, -1, 0});
         }},
        {"the map is drawn a little aside",
         [](Field& f) {
             f.map->SetDrawOffset({0.5f, 0.25f});
         }},
        {"a tile comes in front of the grass",
         [](Field& f) {
             f.tiles[1]->gameObject().SetPosition({-6.5f, -12.5f, -2});
         }},
        {"a brick changes its colour, told",
         [](Field& f) {
             f.tiles[9]->color = Color{1, 1, 1, 0.5f};
             f.tiles[9]->Changed();
         }},
        {"a brick changes its picture, told",
         [](Field& f) {
             f.tiles[12]->sprite = f.w.render.sprites().Find("magenta");
             f.tiles[12]->Changed();
         }},
        {"a grass tile ripples by its animator",
         [&controller](Field& f) { f.tiles[5]->gameObject().AddComponent<Animator>().controller = controller; }},
        {"a brick stops being static", [](Field& f) { f.tiles[15]->SetStatic(false); }},
        {"and moves as any sprite",
         [](Field& f) {
             f.tiles[15]->gameObject().SetPosition({0, -20, 0});
         }},
        {"the camera moves",
         [](Field& f) {
             Camera::Main(f.w.engine)->gameObject().SetPosition({1, -12, -10});
         }},
        {"the screen turns tall", [](Field&) { Screen::SetPortrait(true); }},
        {"a brick goes on the tall screen", [](Field& f) { f.tiles[18]->SetEnabled(false); }},
        {"the screen turns wide again", [](Field&) { Screen::SetPortrait(false); }},
        {"the camera goes and comes back",
         [](Field& f) {
             Camera* camera = Camera::Main(f.w.engine);
             camera->SetEnabled(false);
             f.Frame("without a camera");
             f.tiles[21]->SetEnabled(false);
             camera->SetEnabled(true);
         }},
    };
    Field f;
    f.Frame("the first frame");
    for (const Step& step : steps) {
        step.act(f);
        // A few frames after each: the animator turns over, what changed settles.
        for (int i = 0; i < 12; ++i) {
            f.Frame(step.what);
            if (HasFatalFailure()) return;
        }
    }
    Screen::SetPortrait(false);
}

TEST(StaticSprites, AnUntouchedOneIsNeitherRecordedNorPaintedAgain) {
    Field f;
    f.Frame("the first frame");
    f.Frame("the second");
    const size_t kept = f.w.render.DrawingsKept();
    EXPECT_EQ(kept, f.tiles.size());
    // The tank alone is recorded, and nothing of the kept picture is painted again.
    f.tank->gameObject().SetPosition({-9, -14, 0});
    f.Frame("the tank moved");
    EXPECT_EQ(f.w.render.DrawingsRecorded(), 1u);
    EXPECT_EQ(f.w.render.KeptTilesRepainted(), 0);
    // Under the grass, the grass above it is recorded with it, this frame and the next; out again,
    // it goes back into the picture.
    f.tank->gameObject().SetPosition({-6, -12.5f, 0});
    f.Frame("under the grass");
    EXPECT_GT(f.w.render.DrawingsRecorded(), 1u);
    EXPECT_GT(f.w.render.KeptTilesRepainted(), 0);
    f.tank->gameObject().SetPosition({-6, -12.4f, 0});
    f.Frame("still under");
    EXPECT_GT(f.w.render.DrawingsRecorded(), 1u);
    EXPECT_EQ(f.w.render.KeptTilesRepainted(), 0);
    f.tank->gameObject().SetPosition({-9, -14, 0});
    f.Frame("out again");
    EXPECT_GT(f.w.render.KeptTilesRepainted(), 0);
    f.Frame("after");
    EXPECT_EQ(f.w.render.DrawingsRecorded(), 1u);
    EXPECT_EQ(f.w.render.KeptTilesRepainted(), 0);
    // A brick that goes costs its own tiles only.
    f.tiles[0]->SetEnabled(false);
    f.Frame("a brick went");
    EXPECT_EQ(f.w.render.DrawingsKept(), kept - 1);
    EXPECT_GT(f.w.render.KeptTilesRepainted(), 0);
    EXPECT_LE(f.w.render.KeptTilesRepainted(), 4);
}

}  // namespace iv::test
