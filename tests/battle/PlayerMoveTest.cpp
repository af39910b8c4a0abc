// The player's tank: input priority, grid snapping at turns, ice, tanks in the way, animator value.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/InputManager.h"
#include "battle/Joystick.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"

namespace iv::test {

namespace {
void Press(BattleWorld& w, std::initializer_list<Key> keys) {
    for (Key k : keys) w->input().PressKey(k);
}
void ReleaseAll(BattleWorld& w) {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space}) w->input().ReleaseKey(k);
}
int TankState(GameObject& tank) { return tank.GetComponent<Animator>()->GetInteger("intTankState"); }
}  // namespace

TEST(PlayerMove, VerticalInputsWinAndOppositesCancel) {
    BattleWorld w;
    w.ClearMap();
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    // The keyboard's own axes cancel opposite keys, so opposite inputs come from keys and pad.
    Joystick* pad = w->Find("InputManager")->GetComponent<InputManager>()->scriptJoystick.Get();
    ASSERT_NE(pad, nullptr);
    struct Case {
        std::initializer_list<Key> keys;
        bool padDown, padRight;
        Vec2 expectedStep;  // in units of the tank's speed
        Directions facing;
    } cases[] = {
        {{Key::Up, Key::Left}, false, false, {0, 1}, Directions::Up},
        {{Key::Down, Key::Right}, false, false, {0, -1}, Directions::Down},
        {{Key::Left}, true, false, {0, -1}, Directions::Down},
        {{Key::Up}, true, false, {0, 0}, Directions::Up},
        {{Key::Left}, false, true, {0, 0}, Directions::Left},
        {{Key::Right}, false, false, {1, 0}, Directions::Right},
    };
    for (const Case& c : cases) {
        move.SetPosition({0, -13, 0});
        w.Frame();
        const Vec3 from = move.Position();
        Press(w, c.keys);
        pad->statusDown = c.padDown;
        pad->statusRight = c.padRight;
        w.Seconds(0.5);
        ReleaseAll(w);
        pad->statusDown = pad->statusRight = false;
        const Vec3 to = move.Position();
        const float travelled = 0.5f * move.moveSpeed;
        const int n = static_cast<int>(&c - cases);
        EXPECT_NEAR(to.x - from.x, c.expectedStep.x * travelled, 0.2f) << "case " << n;
        EXPECT_NEAR(to.y - from.y, c.expectedStep.y * travelled, 0.2f) << "case " << n;
        EXPECT_EQ(move.currentDirection, c.facing) << "case " << n;
        w.Seconds(0.1);
    }
}

TEST(PlayerMove, GridPositionRoundsHalvesToEven) {
    const std::pair<Vec3, Vec3> cases[] = {
        {{3.4f, -7.6f, 0}, {3, -8, 0}},   {{2.5f, 0, 0}, {2, 0, 0}},         {{3.5f, 0, 0}, {4, 0, 0}},
        {{-2.5f, -3.5f, 0}, {-2, -4, 0}}, {{-0.5f, -12.5f, 1}, {0, -12, 0}}, {{5, -5, 0}, {5, -5, 0}},
    };
    for (auto& [from, to] : cases) {
        const Vec3 got = ClassicPlayerMove::GridPosition(from);
        EXPECT_FLOAT_EQ(got.x, to.x) << from.x;
        EXPECT_FLOAT_EQ(got.y, to.y) << from.y;
    }
}

TEST(PlayerMove, TurningSnapsOntoTheGridAndGoingStraightKeepsTheOffset) {
    BattleWorld w;
    w.ClearMap();
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    move.SetPosition({3.4f, -7.6f, 0});
    w->input().PressKey(Key::Up);
    w.Seconds(0.2);
    EXPECT_NEAR(move.Position().x, 3.4f, 1e-4);  // straight on: no snap
    w->input().ReleaseKey(Key::Up);
    w.Seconds(0.1);  // standing again
    move.SetPosition({3.4f, -7.6f, 0});
    w->input().PressKey(Key::Right);
    w.Frame();
    // The turn puts the tank on (3, -8) first; this frame's step has not run yet.
    EXPECT_NEAR(move.Position().x, 3.0f, 1e-4);
    EXPECT_NEAR(move.Position().y, -8.0f, 1e-4);
    w.Seconds(0.3);
    EXPECT_GT(move.Position().x, 4.0f);
    EXPECT_NEAR(move.Position().y, -8.0f, 1e-3);
}

TEST(PlayerMove, OnIceTheControlsAreReadAtMostEveryHalfSecondOfRealTime) {
    BattleWorld w;
    w.ClearMap();
    for (int x = -6; x < 6; ++x)
        for (int y = -20; y < -4; ++y) w.Place("Block_Ice", {x + 0.5f, y + 0.5f});
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    move.SetPosition({0, -16, 0});
    w->input().PressKey(Key::Up);
    ASSERT_TRUE(w.FramesUntil([&] { return move.playerOnTheIce; }, 30));
    // Half the game speed must not stretch the sliding: it runs on real time.
    w->SetTimeScale(0.5);
    std::vector<double> readings;
    float lastReading = move.startTimeOfSlip;
    double releasedAt = -1, stoppedAt = -1;
    for (int i = 0; i < 150 && stoppedAt < 0; ++i) {
        if (i == 100) {
            w->input().ReleaseKey(Key::Up);
            releasedAt = w.RealTime();
        }
        w.Frame();
        if (move.startTimeOfSlip != lastReading) {
            lastReading = move.startTimeOfSlip;
            readings.push_back(lastReading);
        }
        if (releasedAt >= 0 && move.curentVector.y == 0) stoppedAt = w.RealTime();
    }
    // While it slides, one reading every half second of real time, not every half second of game time.
    ASSERT_GE(readings.size(), 4u);
    for (size_t i = 1; i < readings.size(); ++i) {
        EXPECT_GE(readings[i] - readings[i - 1], 0.5 - 1e-3) << i;
        EXPECT_LE(readings[i] - readings[i - 1], 0.5 + 1.0 / 60 + 1e-3) << i;
    }
    // After the release it slides on until the next reading, never more than half a second.
    ASSERT_GE(stoppedAt, 0);
    EXPECT_LE(stoppedAt - releasedAt, 0.5 + 1.0 / 60 + 1e-3);
    EXPECT_EQ(move.GetComponent<Rigidbody2D>()->Velocity().y, 0);
    // A standing tank on ice reacts at once.
    w.Frame();
    w->input().PressKey(Key::Right);
    w.Frame();
    EXPECT_EQ(move.currentDirection, Directions::Right);
}

TEST(PlayerMove, AnEnemyTankInFrontStopsTheTankAndStaysWhereItIs) {
    BattleWorld w;
    w.ClearMap();
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    move.SetPosition({0, -20, 0});
    GameObject& enemy = w.PlaceEnemy({0, -15});
    w->input().PressKey(Key::Up);
    w.Seconds(2);
    // Stopped in front: the bodies never overlap and the enemy was not pushed.
    EXPECT_LT(move.Position().y, -15 - 1.9f + 1e-3);
    EXPECT_GT(move.Position().y, -15 - 2.4f);
    EXPECT_NEAR(enemy.Position().y, -15, 1e-3);
    EXPECT_NEAR(enemy.Position().x, 0, 1e-3);
    EXPECT_EQ(move.curentVector.y, 0);
    // Turning away is always possible.
    w->input().ReleaseKey(Key::Up);
    w->input().PressKey(Key::Left);
    w.Seconds(0.5);
    EXPECT_LT(move.Position().x, -2);
}

TEST(PlayerMove, AnimatorValueFollowsClassDirectionAndMotion) {
    BattleWorld w;
    w.ClearMap();
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    GameObject& tank = move.gameObject();
    EXPECT_EQ(TankState(tank), 0);  // the spawn star until the first reading
    w.Frame();
    EXPECT_EQ(TankState(tank), 11);  // class 1 facing up, standing
    w.run().playerClass = 2;
    w->input().PressKey(Key::Left);
    w.Seconds(0.2);
    EXPECT_EQ(TankState(tank), 27);
    w->input().ReleaseKey(Key::Left);
    w.run().playerClass = 5;  // shows the class-4 tank
    w->input().PressKey(Key::Down);
    w.Frame();
    w->input().ReleaseKey(Key::Down);
    w.Seconds(0.1);
    EXPECT_EQ(TankState(tank), 42);
    w.run().playerClass = 1;
    move.UpdateAnimation();
    EXPECT_EQ(TankState(tank), 12);
}

}  // namespace iv::test
