// Two bots play the first level on one screen, as `--headless --players 2 --autoplay 2` does:
// the battle reaches the tally or is still fought, both tanks stay inside the field at every
// frame, the players' kills add up to the level's, and never more than the six enemies of two
// players are alive at once (TwoPlayers.TheEnemyWaveIsTheOneOfTwoPlayers sees the six).
// IRONVALE_TWO_PLAYER_SEEDS (a count) plays more seeds and prints each one's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "battle/ClassicPlayerMove.h"
#include "game/GameSession.h"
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

}  // namespace iv::test
