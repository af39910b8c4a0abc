// World rendering through pixels: camera placement, depth order, blending, flips and turns.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/RenderWorld.h"

namespace iv::test {

TEST(Renderer, PlayfieldIs416PixelsCentredWithCameraAtItsMiddle) {
    RenderWorld w;
    Camera& cam = *w.MainCamera().GetComponent<Camera>();
    EXPECT_EQ(cam.WorldToScreen({-13, 0}), (Vec2{272, 62}));
    EXPECT_EQ(cam.WorldToScreen({13, -26}), (Vec2{688, 478}));
    EXPECT_EQ(cam.ScreenToWorld({480, 270}), (Vec2{0, -13}));
    // The top-left cell of the map (column 1, row 1) lands on the playfield's top-left 16 x 16 pixels.
    w.SpriteAt("red", {-12.5f, -0.5f, 0});
    w.Frame();
    EXPECT_EQ(w.Pixel(272, 62), kRed);
    EXPECT_EQ(w.Pixel(287, 77), kRed);
    EXPECT_EQ(w.Pixel(288, 77), kBackground);
    EXPECT_EQ(w.Pixel(287, 78), kBackground);
    EXPECT_EQ(w.Pixel(271, 62), kBackground);
}

// A sprite is drawn where its object is drawn: each frame follows a change of its own draw
// offset or of any ancestor's, and of the ancestor's place, though the renderer keeps what it
// worked out while nothing changes.
TEST(Renderer, ASpriteFollowsEveryDrawOffsetOverIt) {
    RenderWorld w;
    w.MainCamera();
    GameObject& grandparent = w.engine.CreateObject("Grandparent");
    GameObject& parent = w.engine.CreateObject("Parent", &grandparent);
    SpriteRenderer& child = w.SpriteAt("red", {-12.5f, -0.5f, 0});  // the top-left cell, (272, 62)
    child.gameObject().SetParent(&parent);
    const auto frameAt = [&](int x, int y) {
        w.Frame();
        EXPECT_EQ(w.Pixel(x, y), kRed) << x << ", " << y;
        EXPECT_EQ(w.Pixel(x - 1, y), kBackground) << x << ", " << y;
    };
    frameAt(272, 62);
    frameAt(272, 62);  // kept as it was
    grandparent.SetDrawOffset({1, 0});
    frameAt(288, 62);
    parent.SetDrawOffset({0, -1});
    frameAt(288, 78);
    child.gameObject().SetDrawOffset({1, 0});
    frameAt(304, 78);
    grandparent.SetDrawOffset({0, 0});
    frameAt(288, 78);
    grandparent.SetPosition({1, 0, 0});
    frameAt(304, 78);
}

// Ice (z 1), tank (z 0) and grass (z -1) on one cell, created in every order: depth decides.
TEST(Renderer, LargerZIsBehindWhateverTheCreationOrder) {
    struct Layer {
        const char* sprite;
        float z;
    };
    const Layer ice{"blue", 1}, tank{"red", 0}, grass{"green", -1};
    std::vector<std::vector<Layer>> orders = {
        {ice, tank, grass}, {grass, tank, ice}, {tank, grass, ice}, {grass, ice, tank}};
    for (auto& order : orders) {
        for (bool withGrass : {true, false}) {
            RenderWorld w;
            w.MainCamera();
            for (auto& l : order)
                if (withGrass || l.z != -1) w.SpriteAt(l.sprite, {0, -13, l.z});
            w.Frame();
            EXPECT_EQ(w.Pixel(480, 270), withGrass ? kGreen : kRed)
                << "first created: " << order[0].sprite << ", grass " << withGrass;
        }
    }
}

TEST(Renderer, EqualDepthGoesBySortingOrderThenByCreation) {
    RenderWorld w;
    w.MainCamera();
    auto& a = w.SpriteAt("red", {0, -13, 0});
    w.SpriteAt("blue", {0, -13, 0});
    w.Frame();
    EXPECT_EQ(w.Pixel(480, 270), kBlue);  // newer in front
    a.sortingOrder = 1;
    w.Frame();
    EXPECT_EQ(w.Pixel(480, 270), kRed);
}

TEST(Renderer, AlphaBlendsPictureAndColourOverWhatIsBehind) {
    RenderWorld w;
    w.MainCamera();
    w.SpriteAt("red", {0, -13, 1});
    auto& overlay = w.SpriteAt("white", {0, -13, 0});
    struct Case {
        Color colour;
        const char* sprite;
        Rgba expected;
    };
    // White at alpha a over red gives (255, 255a, 255a).
    for (const Case& c :
         {Case{Color{1, 1, 1, 1}, "white", kWhite}, Case{Color{1, 1, 1, 0.5f}, "white", {255, 128, 128, 255}},
          Case{Color{1, 1, 1, 0}, "white", kRed}, Case{Color{1, 1, 1, 1}, "halfwhite", {255, 128, 128, 255}},
          Case{Color{0, 0, 1, 0.5f}, "white", {128, 0, 128, 255}}}) {
        overlay.color = c.colour;
        overlay.sprite = w.render.sprites().Find(c.sprite);
        w.Frame();
        Rgba p = w.Pixel(480, 270);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.sprite << " a=" << c.colour.a;
        EXPECT_NEAR(p.g, c.expected.g, 1) << c.sprite << " a=" << c.colour.a;
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.sprite << " a=" << c.colour.a;
    }
}

TEST(Renderer, HiddenDisabledAndSpritelessRenderersDrawNothing) {
    RenderWorld w;
    w.MainCamera();
    auto& a = w.SpriteAt("red", {0, -13, 0});
    auto& b = w.SpriteAt("blue", {3, -13, 0});
    auto& c = w.SpriteAt("green", {-3, -13, 0});
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    c.sprite = nullptr;
    w.Frame();
    for (int x : {432, 480, 528}) EXPECT_EQ(w.Pixel(x, 270), kBackground);
}

// A 2 x 1 picture "R B" placed by its pivot and turned by the object's rotation or flipped.
TEST(Renderer, RotationFlipAndScaleMoveThePicturesPixels) {
    const char* sheet = "palette\nR ff0000\nB 0000ff\n\nsprite pair ppu 1\nRB\n";
    struct Case {
        float rotation;
        bool flipX;
        Vec2 scale;
        Vec2 redAt, blueAt;  // screen pixel offsets from the object's position
    };
    // At 1 picture pixel per unit each picture pixel covers 16 x 16 screen pixels.
    for (const Case& c : {Case{0, false, {1, 1}, {-8, 0}, {8, 0}}, Case{0, true, {1, 1}, {8, 0}, {-8, 0}},
                          Case{-90, false, {1, 1}, {0, -8}, {0, 8}},  // clockwise: left pixel goes to the top
                          Case{90, false, {1, 1}, {0, 8}, {0, -8}}, Case{180, false, {1, 1}, {8, 0}, {-8, 0}},
                          Case{0, false, {-1, 1}, {8, 0}, {-8, 0}}, Case{0, false, {2, 2}, {-24, 0}, {24, 0}}}) {
        RenderWorld w;
        std::vector<std::string> errors;
        w.render.sprites().AddSheet(sheet, "pair", errors);
        w.MainCamera();
        auto& r = w.SpriteAt("pair", {0, -13, 0}, c.scale);
        r.flipX = c.flipX;
        r.gameObject().SetLocalRotation(c.rotation);
        w.Frame();
        EXPECT_EQ(w.Pixel(480 + int(c.redAt.x), 270 + int(c.redAt.y)), kRed) << "rotation " << c.rotation;
        EXPECT_EQ(w.Pixel(480 + int(c.blueAt.x), 270 + int(c.blueAt.y)), kBlue) << "rotation " << c.rotation;
    }
}

TEST(Renderer, CameraPositionAndBackgroundAreUsed) {
    RenderWorld w;
    GameObject& cam = w.MainCamera({10, 0});
    cam.GetComponent<Camera>()->backgroundColor = Color::FromBytes(1, 2, 3);
    w.SpriteAt("red", {10, 0, 0});
    w.Frame();
    EXPECT_EQ(w.Pixel(480, 270), kRed);
    EXPECT_EQ(w.Pixel(10, 10), (Rgba{1, 2, 3, 255}));
}

}  // namespace iv::test
