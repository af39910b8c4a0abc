// Two bots play the first level on one screen, as `--headless --players 2 --autoplay 2` does:
// the battle reaches the tally or is still fought, both tanks stay inside the field at every
// frame, the players' kills add up to the level's, and never more than the six enemies of two
// players are alive at once (TwoPlayers.TheEnemyWaveIsTheOneOfTwoPlayers sees the six).
// IRONVALE_TWO_PLAYER_SEEDS (a count) plays more seeds and prints each one's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "battle/ClassicPlayerMove.h"
#include "game/GameSession.h"
#include "platform/core/Screen.h"
#include "support/TempDir.h"

namespace iv::test {

TEST(TwoPlayersRun, TwoBotsFightTheLevelWithBothTanksInsideTheField) {
    const char* more = std::getenv("IRONVALE_TWO_PLAYER_SEEDS");
    const int seeds = more ? std::max(1, std::atoi(more)) : 2;
    for (int seed = 1; seed <= seeds; ++seed) {
        TempDir dir;
        app::Options options;
        options.headless = true;
        options.autoplay = 2;
        options.players = 2;
        options.level = 1;
        options.seed = static_cast<uint64_t>(seed);
        options.dataDir = dir.Path();
        options.seconds = 120;
        app::HeadlessRun run(options);
        ASSERT_TRUE(run.ok());
        int most = 0, outside = 0, framesWithBoth = 0;
        while (!run.Done()) {
            run.Frame();
            Engine& e = run.engine();
            const BattleState& b = GameSession::Of(e).battle;
            if (e.ActiveScene() != "3_Game") continue;
            most = std::max(most, b.nowNPCOnTheMap);
            int both = 0;
            for (int p = 1; p <= 2; ++p)
                if (const GameObject* tank = ClassicPlayerMove::TankOf(e, p)) {
                    ++both;
                    const Vec3 at = tank->Position();
                    // The centre keeps within a tank's half of the border (the field is -13 ... 13
                    // across, -26 ... 0 down).
                    if (at.x < -12.05f || at.x > 12.05f || at.y < -25.05f || at.y > -0.95f) ++outside;
                }
            framesWithBoth += both == 2;
        }
        auto report = run.Report();
        ASSERT_FALSE(report.is_null());
        const std::string scene = report["scene"];
        EXPECT_TRUE(scene == "4_Score" || scene == "3_Game") << scene;
        EXPECT_EQ(outside, 0) << "seed " << seed;
        EXPECT_LE(most, 6) << "seed " << seed;
        int level[4] = {}, each[2] = {};
        for (int k = 0; k < 4; ++k) level[k] = report["kills"][k];
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 4; ++k) {
                const int n = report["players"][p]["kills"][k];
                each[p] += n;
                EXPECT_LE(n, level[k]);
            }
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(report["players"][0]["kills"][k].get<int>() + report["players"][1]["kills"][k].get<int>(),
                      level[k])
                << "seed " << seed << " type " << k + 1;
        EXPECT_EQ(report["players"][0]["score"].get<int>() + report["players"][1]["score"].get<int>(),
                  report["score"].get<int>());
        EXPECT_GT(framesWithBoth, 0);
        if (more)
            std::printf(
                "seed %d: %s at %.1f s, %s, most alive %d, kills 1P %d + 2P %d = %d (level), score %d + %d = %d, "
                "tanks outside the field %d\n",
                seed, scene.c_str(), report["game_seconds"].get<double>(),
                report["gameWin"].get<bool>() ? "won" : (report["gameOver"].get<bool>() ? "lost" : "fought"), most,
                each[0], each[1], level[0] + level[1] + level[2] + level[3], report["players"][0]["score"].get<int>(),
                report["players"][1]["score"].get<int>(), report["score"].get<int>(), outside);
    }
}

// Two players on one touch screen, driven by an input script: each half holds one player's pad
// and fire button. One finger on a half moves only that half's tank, both move at once, lifting
// one finger stops only its own tank, and each fire button fires its player's tank. On both
// shapes, at the points where the pad's up arm and the fire button are drawn.
TEST(TwoPlayersRun, EachHalfOfATouchScreenDrivesItsOwnTank) {
    struct Shape {
        const char* name;
        std::pair<int, int> size;
        int pad1[2], pad2[2], fire1[2], fire2[2];  // screen pixels
    } shapes[] = {{"wide", {960, 540}, {76, 410}, {884, 410}, {205, 455}, {755, 455}},
                  {"tall", {540, 960}, {81, 800}, {459, 800}, {216, 845}, {324, 845}}};
    for (const Shape& shape : shapes) {
        TempDir dir;
        auto at = [](const int p[2]) { return " " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n"; };
        // The tanks are free to drive from 2.5 s (their spawn second).
        std::ofstream(dir.File("touch.txt"))
            << "3.0 pointer-down 1" << at(shape.pad1)  // player 1 alone
            << "3.5 pointer-down 2" << at(shape.pad2)  // both at once
            << "4.0 pointer-up 1" << at(shape.pad1)    // player 2 alone
            << "4.5 pointer-up 2" << at(shape.pad2)    // neither
            << "4.6 pointer-down 3" << at(shape.fire1) << "4.6 pointer-down 4" << at(shape.fire2) << "4.7 pointer-up 3"
            << at(shape.fire1) << "4.7 pointer-up 4" << at(shape.fire2);
        app::Options options;
        options.headless = true;
        options.players = 2;
        options.level = 1;
        options.seed = 5;
        options.dataDir = dir.File("data");
        options.inputFile = dir.File("touch.txt");
        options.windowSize = shape.size;
        options.seconds = 4.75;
        app::HeadlessRun run(options);
        ASSERT_TRUE(run.ok()) << shape.name;
        // Each tank's height at 3.0, 3.5, 4.0, 4.5 s (frames 180, 210, 240, 270).
        float y[2][4] = {};
        for (int frame = 1; !run.Done(); ++frame) {
            run.Frame();
            if (frame % 30 != 0 || frame < 180 || frame > 270) continue;
            for (int p = 1; p <= 2; ++p) {
                const GameObject* tank = ClassicPlayerMove::TankOf(run.engine(), p);
                ASSERT_TRUE(tank) << shape.name << " player " << p << " at frame " << frame;
                y[p - 1][(frame - 180) / 30] = tank->Position().y;
            }
        }
        auto moved = [&](int p, int from) { return y[p - 1][from + 1] - y[p - 1][from]; };
        EXPECT_GT(moved(1, 0), 0.5f) << shape.name << ": player 1's finger drives player 1";
        EXPECT_NEAR(moved(2, 0), 0, 0.01) << shape.name << ": and not player 2";
        EXPECT_GT(moved(1, 1), 0.5f) << shape.name << ": both at once";
        EXPECT_GT(moved(2, 1), 0.5f) << shape.name << ": both at once";
        EXPECT_NEAR(moved(1, 2), 0, 0.05) << shape.name << ": player 1's finger lifted stops player 1 only";
        EXPECT_GT(moved(2, 2), 0.5f) << shape.name << ": player 2's finger still holds";
        auto report = run.Report();
        EXPECT_EQ(report["players"][0]["bullets"], 1) << shape.name;
        EXPECT_EQ(report["players"][1]["bullets"], 1) << shape.name;
    }
    Screen::SetPortrait(false);
}

}  // namespace iv::test
