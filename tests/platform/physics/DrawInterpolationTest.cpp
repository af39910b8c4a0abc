// Bodies are drawn between their last two physics steps: at a steady speed a body is drawn a
// steady distance further each frame although the 50 Hz steps leave every sixth 60 Hz frame
// without a move; a body moved by game code is drawn where it was put; the simulation itself
// is untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsFixture.h"

namespace iv::test {

class DrawInterpolation : public PhysicsFixture {};

TEST_F(DrawInterpolation, ASteadyBodyIsDrawnASteadyDistanceFurtherEachFrame) {
    GameObject& tank = Body("Tank", {0, 0, 0}, {1.9f, 1.9f});
    tank.AddComponent<VelocityDriver>(Vec2{3, 0});
    GameObject& turret = engine.CreateObject("Turret", &tank);  // drawn with its body
    turret.SetLocalPosition({0, 0.5f, 0});
    Frames(10);  // up to speed
    std::vector<float> simulated, drawn, drawnChild;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        simulated.push_back(tank.Position().x);
        drawn.push_back(tank.DrawnPosition().x);
        drawnChild.push_back(turret.DrawnPosition().x);
    }
    int stillFrames = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        stillFrames += simulated[i] == simulated[i - 1];
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 3.0f / 60, 1e-4) << "frame " << i;
        EXPECT_FLOAT_EQ(drawnChild[i], drawn[i]);
    }
    EXPECT_GE(stillFrames, 9) << "the steps themselves leave frames without a move";
    // Drawn a step behind the simulation, never ahead of it.
    EXPECT_LE(drawn.back(), simulated.back());
    EXPECT_GE(drawn.back(), simulated.back() - 3.0f * 0.02f - 1e-4f);
}

TEST_F(DrawInterpolation, WhatGameCodeMovesOrWhatStandsIsDrawnWhereItIs) {
    GameObject& tank = Body("Tank", {0, 0, 0}, {1.9f, 1.9f});
    tank.AddComponent<VelocityDriver>(Vec2{0, 4});
    GameObject& wall = Body("Wall", {6, 0, 0}, {1, 1}, BodyType::Static);
    Frames(7);
    EXPECT_NE(tank.DrawnPosition(), tank.Position()) << "between steps a moving body is drawn behind";
    // A teleport (a snap to the grid, a respawn) shows at once.
    tank.SetPosition({-3, 2, 0});
    clock.Advance(0.001);  // a frame without a step
    engine.Frame();
    EXPECT_EQ(tank.DrawnPosition(), (Vec3{-3, 2, 0}));
    EXPECT_EQ(wall.DrawnPosition(), wall.Position());
}

}  // namespace iv::test
