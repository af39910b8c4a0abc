// A whole level played headless by the bot: the run ends in the tally, and the counters of the
// report agree with one another (never more than twenty born, never more alive than allowed,
// a win only with every enemy gone).
#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/TempDir.h"

namespace iv::test {

TEST(Autoplay, ABotPlayedLevelEndsInTheTallyWithConsistentCounters) {
    TempDir dir;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 1;
    options.seed = 4;
    options.dataDir = dir.Path();
    options.untilScene = "4_Score";
    options.seconds = 400;
    auto report = app::PlayHeadless(options);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["scene"], "4_Score");
    EXPECT_LT(report["game_seconds"].get<double>(), 399.0) << "the level ended by itself";
    const int born = report["born"], alive = report["alive"];
    int kills = 0;
    for (int k : report["kills"]) kills += k;
    EXPECT_LE(born, 20);
    EXPECT_LE(alive, 4);
    EXPECT_LE(kills, born - alive);
    EXPECT_TRUE(report["gameWin"].get<bool>() || report["gameOver"].get<bool>());
    if (report["gameWin"].get<bool>()) {
        EXPECT_EQ(born, 20);
        EXPECT_EQ(alive, 0);
    }
    EXPECT_GT(kills, 0) << "the bot fought";
    EXPECT_EQ(report["paused"], false);
    EXPECT_TRUE(report.contains("bonus"));
}

}  // namespace iv::test
