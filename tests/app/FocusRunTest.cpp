// Whole runs with the window's focus going and coming back (an input script's focus-lost and
// focus-gained): the battle stands while the player is away and waits for them, and a new
// player's first look at another window brings them back to the game, not to a full-screen ad.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace iv::test {

namespace {
app::Options FocusRun(TempDir& dir, const char* script) {
    const std::string adsFile = dir.File("fill.json");
    std::ofstream(adsFile) << R"({"initDelaySeconds": 0, "loadDelaySeconds": 0})";
    const std::string input = dir.File("focus.txt");
    std::ofstream(input) << script;
    app::Options options;
    options.headless = true;
    options.dataDir = dir.File("data");
    options.adsFile = adsFile;
    options.inputFile = input;
    return options;
}
}  // namespace

TEST(FocusRun, ABattleLeftAt5SecondsStandsFromThenOnAndIsStillPausedAfterTheReturn) {
    TempDir dir;
    app::Options options = FocusRun(dir, "5 focus-lost\n15 focus-gained\n");
    options.level = 1;
    for (double seconds : {4.9, 5.5, 14.0, 20.0}) {
        SCOPED_TRACE(seconds);
        options.seconds = seconds;
        auto report = app::PlayHeadless(options);
        ASSERT_FALSE(report.is_null());
        ASSERT_EQ(report["scene"], "3_Game");
        const double game = report["game_seconds"].get<double>();
        if (seconds < 5) {
            EXPECT_FALSE(report["paused"].get<bool>());
            continue;
        }
        EXPECT_TRUE(report["paused"].get<bool>());
        EXPECT_NEAR(game, 5.0, 0.02) << "the game clock stands from the focus loss on";
    }
    KeyValueStore store(dir.File("data") + "/ironvale.db");
    EXPECT_EQ(store.GetString("LastTimeRefocusShow", "O"), "O") << "the return showed no app-open ad";
}

TEST(FocusRun, ANewPlayersFirstFocusChangeOnTheMenuBringsNoAppOpenAd) {
    TempDir dir;
    // Through the loading screen to the menu, into the settings, away and back.
    app::Options options = FocusRun(dir, "9 focus-lost\n10 focus-gained\n");
    options.seconds = 12;
    auto report = app::PlayHeadless(options);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["scene"], "1_Menu");
    KeyValueStore store(dir.File("data") + "/ironvale.db");
    EXPECT_EQ(store.GetString("LastTimeRefocusShow", "O"), "O") << "no return attempt: within the gate of the start";
}

}  // namespace iv::test
