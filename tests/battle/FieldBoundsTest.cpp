// No tank leaves the field: one that the physics pushes through the border (walls rebuilt over
// it) is put back on the field's edge, and one pressed against the border is left where it is.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/FieldBounds.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameHarness.h"

namespace iv::test {
namespace {

bool OnTheField(const GameObject& tank) {
    const Vec3 p = tank.Position();
    return p.x >= FieldBounds::kLeft - FieldBounds::kSlack && p.x <= FieldBounds::kRight + FieldBounds::kSlack &&
           p.y >= FieldBounds::kBottom - FieldBounds::kSlack && p.y <= FieldBounds::kTop + FieldBounds::kSlack;
}

TEST(FieldBounds, ATankPushedOutIsPutBackAndAWallRebuiltOverItKeepsItOnTheField) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->FindWithTag("Player") != nullptr; }, 60 * 4));
    GameObject& tank = *g.t->FindWithTag("Player");

    tank.SetPosition({-4, -27.97f, 0});  // where a squeezed tank once ended up
    g.t.RunFrames(1);
    EXPECT_FLOAT_EQ(tank.Position().y, FieldBounds::kBottom);
    EXPECT_FLOAT_EQ(tank.Position().x, -4);

    // Standing on the eagle's ring when the shovel rebuilds it in armour.
    tank.SetPosition({-2, -24, 0});
    g.t.RunFrames(1);
    g.t->Find("GameManager")->GetComponent<ClassicGame>()->EnableShovelBonus();
    for (int f = 0; f < 120; ++f) {
        g.t.RunFrames(1);
        ASSERT_TRUE(OnTheField(tank)) << "frame " << f << " at " << tank.Position().x << ", " << tank.Position().y;
    }
}

TEST(FieldBounds, ATankAHairBeyondItsPlaceIsLeftAlone) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->FindWithTag("Player") != nullptr; }, 60 * 4));
    GameObject& tank = *g.t->FindWithTag("Player");
    EXPECT_FALSE(FieldBounds::KeepInside(tank));
    tank.SetPosition({12.1f, -10, 0});
    EXPECT_FALSE(FieldBounds::KeepInside(tank));
    EXPECT_FLOAT_EQ(tank.Position().x, 12.1f);
    tank.SetPosition({13.5f, -10, 0});
    EXPECT_TRUE(FieldBounds::KeepInside(tank));
    EXPECT_FLOAT_EQ(tank.Position().x, 12);
}

// The player drives into each of the four borders and along them: its centre never stands past
// its whole-unit place at the edge, at no frame (the bot of an autoplay run once stood 0.035 in
// the bottom border for a frame, driving down from its spawn spot).
TEST(FieldBounds, ThePlayerDrivingIntoTheBorderStopsOnTheFieldsEdge) {
    BattleWorld w;
    w.ClearMap();
    w.WaitForActivePlayer();
    struct Leg {
        Key key;
        double seconds;
    };
    for (Leg leg :
         {Leg{Key::Down, 0.8}, Leg{Key::Left, 2.0}, Leg{Key::Up, 5.0}, Leg{Key::Right, 5.0}, Leg{Key::Down, 5.0}}) {
        w->input().PressKey(leg.key);
        for (int f = 0; f < static_cast<int>(leg.seconds * 60); ++f) {
            w.Frame();
            GameObject* tank = w.Player();
            ASSERT_NE(tank, nullptr);
            const Vec2 p = tank->GetComponent<Rigidbody2D>()->BodyPosition();
            ASSERT_TRUE(p.x >= FieldBounds::kLeft - 1e-3f && p.x <= FieldBounds::kRight + 1e-3f &&
                        p.y >= FieldBounds::kBottom - 1e-3f && p.y <= FieldBounds::kTop + 1e-3f)
                << KeyName(leg.key) << " frame " << f << " at " << p.x << ", " << p.y;
        }
        w->input().ReleaseKey(leg.key);
        w.Frame();
    }
    // The route reached every edge.
    EXPECT_NEAR(w.Player()->Position().x, FieldBounds::kRight, 1e-3);
    EXPECT_NEAR(w.Player()->Position().y, FieldBounds::kBottom, 1e-3);
}

}  // namespace
}  // namespace iv::test
