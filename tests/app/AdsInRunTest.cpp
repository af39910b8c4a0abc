// A bot-played level with house ads that fill at once: the interstitial comes after the win,
// the bot closes it as a player would, and the run goes on to the tally.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace iv::test {

TEST(AdsInRun, TheBotClosesTheInterstitialAfterTheWinAndReachesTheTally) {
    TempDir dir;
    const std::string adsFile = dir.File("fill.json");
    std::ofstream(adsFile) << R"({"initDelaySeconds": 0, "loadDelaySeconds": 0})";
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 1;
    options.seed = 4;
    options.dataDir = dir.File("data");
    options.adsFile = adsFile;
    options.untilScene = "4_Score";
    options.seconds = 200;
    auto report = app::PlayHeadless(options);
    ASSERT_FALSE(report.is_null());
    ASSERT_EQ(report["scene"], "4_Score");
    ASSERT_TRUE(report["gameWin"].get<bool>()) << "this seed wins level 1";
    // The ad stood the game still while it was up: real time ran on, game time did not.
    const double realSeconds = report["frames"].get<double>() / 60;
    EXPECT_GT(realSeconds - report["game_seconds"].get<double>(), 4.5);

    KeyValueStore store(dir.File("data") + "/ironvale.db");
    auto setting = nlohmann::json::parse(store.GetString("AdSetting"), nullptr, false);
    ASSERT_TRUE(setting.is_object());
    EXPECT_EQ(setting["IsUseAdmob"], true);
    EXPECT_EQ(store.GetInt("NumInterShowed"), 1);
}

// The menu's banner promotes the next level and takes the player there, inside the game.
TEST(AdsInRun, APressOnTheMenusBannerOpensLevelSelection) {
    TempDir dir;
    const std::string input = dir.File("banner.txt");
    std::ofstream(input) << "8.0 pointer-down 1 480 515\n8.1 pointer-up 1 480 515\n";
    app::Options options;
    options.headless = true;
    options.dataDir = dir.File("data");
    options.inputFile = input;
    options.seconds = 9;
    auto report = app::PlayHeadless(options);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["scene"], "2_SelectLevel");
}

}  // namespace iv::test
