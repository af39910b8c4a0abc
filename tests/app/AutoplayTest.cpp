// A whole level played headless by the bot: the run ends in the tally, and the counters of the
// report agree with one another (never more than twenty born, never more alive than allowed,
// a win only with every enemy gone); a won level is tallied and stays opened.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "platform/backend/headless/HeadlessBackend.h"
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

// A won first level, as a player would see it: the tally counted its rows and gave the coin,
// the JSON line reports the profile, and the next start of the game finds level 2 opened.
TEST(Autoplay, AWonLevelIsTalliedAndStaysOpenedForTheNextStart) {
    TempDir dir;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 1;
    options.seed = 4;  // a seed the bot wins
    options.dataDir = dir.Path();
    options.seconds = 90;
    auto report = app::PlayHeadless(options);
    ASSERT_FALSE(report.is_null());
    ASSERT_EQ(report["scene"], "4_Score");
    ASSERT_TRUE(report["gameWin"].get<bool>());
    EXPECT_FALSE(report.contains("placeholder"));
    const auto& profile = report["profile"];
    EXPECT_EQ(profile["maxOpened"], 2);
    EXPECT_EQ(profile["coins"], 1);
    EXPECT_EQ(profile["score"], report["score"]) << "the level's points joined the profile";
    EXPECT_EQ(profile["hiScore"], 20000);
    for (const char* key : {"lives", "stars", "shields", "shovels"}) EXPECT_EQ(profile[key], 0) << key;

    app::Options again;
    again.headless = true;
    again.dataDir = dir.Path();
    again.frames = 5;
    auto next = app::PlayHeadless(again);
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(next["scene"], "0_Startup") << "a start goes through the loading screen to the menu";
    EXPECT_EQ(next["profile"]["maxOpened"], 2) << "and finds the won level opened";
    EXPECT_EQ(next["profile"]["coins"], 1);
}

// Map 35 in later stages, as the soak plays it: enemies once queued for good in the one-tank-wide
// pockets beside the border, the map held all its stage allows, and the battle never ended.
// Level 14, seed 924 with two bots: side by side, one kept stunning the other with shots it
// thought would pass, and the last enemy was never hunted.
TEST(Autoplay, BattlesOnTheMapWithDeadEndsEnd) {
    struct Case {
        int level, seed, players;
    };
    for (auto [level, seed, players] : {Case{70, 70, 1}, Case{210, 140, 1}, Case{14, 924, 2}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed) + ", players " +
                     std::to_string(players));
        TempDir dir;
        app::Options options;
        options.headless = true;
        options.autoplay = players;
        options.players = players;
        options.level = level;
        options.seed = static_cast<uint64_t>(seed);
        options.dataDir = dir.Path();
        options.untilScene = "4_Score";
        options.seconds = 400;
        auto report = app::PlayHeadless(options);
        ASSERT_FALSE(report.is_null());
        EXPECT_EQ(report["scene"], "4_Score")
            << "still in the battle after 400 s: born " << report["born"] << ", alive " << report["alive"];
    }
}

// In a battle of two the second bot takes the enemies (and the places they threaten) that the
// first worked out in the same frame instead of working them out again: the two battles, one
// with bots that share and one with bots that each look for themselves, play the same to the
// last bit, on an open field and on one full of walls.
TEST(Autoplay, TheSecondBotChoosesAsIfItLookedForItself) {
    for (int level : {1, 122}) {
        std::string hashes[2];
        for (int share = 0; share < 2; ++share) {
            TempDir dir;
            HeadlessBackend headless(DateTime{2026, 1, 1, 12, 0, 0});
            Engine engine(EngineConfig{&headless.clock(), 7});
            app::Options options;
            options.headless = true;
            options.level = level;
            options.seed = 7;
            options.players = 2;
            options.dataDir = dir.Path();
            ASSERT_TRUE(app::SetUpGame(engine, options));
            app::Bots bots(engine, 2, share == 1);
            for (int frame = 0; frame < 180 * 60; ++frame) {
                bots.Step();
                headless.Frame(engine);
                if (frame % 1800 == 1799)
                    hashes[share] += app::ReportState(engine)["state_hash"].get<std::string>() + " ";
            }
        }
        EXPECT_EQ(hashes[1], hashes[0]) << "level " << level;
    }
}

}  // namespace iv::test
