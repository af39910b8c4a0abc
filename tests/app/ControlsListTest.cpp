// The controls list of the headless line (and of the page's ironvale_controls_json): every
// control a finger can press on the screen, with the area it answers in, on the screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "support/TempDir.h"

namespace iv::test {

namespace {
// The headless run's JSON line with the controls.
nlohmann::json Headless(app::Options options) {
    // The options come by value, so setting these two leaves the caller's copy as it was.
    options.headless = true;
    options.controls = true;
    testing::internal::CaptureStdout();
    // The game runs inside the test process, so both streams are captured: stdout to be parsed,
    // stderr only to keep it out of the test's output.
    testing::internal::CaptureStderr();
    const int status = app::RunGame(options);
    testing::internal::GetCapturedStderr();
    auto report = nlohmann::json::parse(testing::internal::GetCapturedStdout(), nullptr, false);
    EXPECT_EQ(status, 0);
    // With exceptions switched off, bad text parses to a discarded value. Handing back an empty
    // object instead lets callers use value() and contains() and fail on a check rather than
    // throw.
    return report.is_object() ? report : nlohmann::json::object();
}

// A line without controls gives null here, which the caller's is_object check catches.
nlohmann::json Controls(const app::Options& options) { return Headless(options).value("controls", nlohmann::json()); }

// A set ignores order, so two layouts that list the same controls differently still compare equal.
std::set<std::string> Names(const nlohmann::json& controls) {
    std::set<std::string> names;
    for (const auto& c : controls["controls"]) names.insert(c["name"].get<std::string>());
    return names;
}
}  // namespace

TEST(ControlsList, TheBattleListsItsPadFireButtonPauseAndConsumablesOnTheScreen) {
    TempDir dir;
    app::Options options;
    options.level = 1;
    options.seconds = 4;
    options.dataDir = dir.File("data");
    const nlohmann::json controls = Controls(options);
    ASSERT_TRUE(controls.is_object());
    // No window size was asked for, so this is the default landscape screen, and the bounds below
    // use the same numbers.
    EXPECT_EQ(controls["width"], 960);
    EXPECT_EQ(controls["height"], 540);
    const auto names = Names(controls);
    for (const char* name : {"PadUp", "PadDown", "PadLeft", "PadRight", "Fire", "GameMenuButton", "BonusPanel_Live",
                             "BonusPanel_Shovel_Shop"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const auto& c : controls["controls"]) {
        const int x = c["x"], y = c["y"], w = c["w"], h = c["h"];
        EXPECT_GT(w, 0) << c;
        EXPECT_GT(h, 0) << c;
        EXPECT_GE(x, 0) << c;
        EXPECT_GE(y, 0) << c;
        // Touching the edge is allowed: a control at x 900 with width 60 ends at 960 and passes.
        EXPECT_LE(x + w, 960) << c;
        EXPECT_LE(y + h, 540) << c;
    }
}

TEST(ControlsList, WithoutTheOptionTheLineHasNoControls) {
    TempDir dir;
    app::Options options;
    // Headless() would switch the controls on, so this test sets its options and captures the
    // streams itself.
    options.headless = true;
    options.frames = 2;
    options.dataDir = dir.File("data");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(app::RunGame(options), 0);
    testing::internal::GetCapturedStderr();
    const auto report = nlohmann::json::parse(testing::internal::GetCapturedStdout(), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_FALSE(report.contains("controls"));
}

TEST(WindowSize, IsWidthByHeightAndAnythingElseIsRefused) {
    std::string error;
    const auto ok = app::ParseCommandLine({"--window-size", "390x844"}, error);
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(ok->windowSize);
    EXPECT_EQ(ok->windowSize->first, 390);
    EXPECT_EQ(ok->windowSize->second, 844);
    // Among these are a missing, empty, zero or negative side, a third number and a word.
    for (const char* bad : {"390", "0x844", "390x", "x844", "-390x844", "390x844x2", "wide", "390X0"}) {
        // Cleared each round, or the message from the previous bad value would satisfy the check
        // for this one.
        error.clear();
        EXPECT_FALSE(app::ParseCommandLine({"--window-size", bad}, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(WindowSize, ATallScreenPlaysTheSameBattleLaidOutForPortrait) {
    TempDir dir;
    app::Options options;
    options.level = 1;
    options.seconds = 20;
    options.autoplay = true;
    // Seed, level, length and autoplay are the same for both runs, so the window's shape is the
    // only difference meant to be tested.
    options.seed = 3;
    options.dataDir = dir.File("wide");
    const nlohmann::json wide = Headless(options);
    app::Options tall = options;
    // A data folder of its own keeps anything the first run saved from reaching the second.
    tall.dataDir = dir.File("tall");
    tall.windowSize = std::make_pair(390, 844);
    const nlohmann::json upright = Headless(tall);
    // The layout is the screen's alone: the battle played is the same to the last hash.
    ASSERT_TRUE(wide.contains("state_hash"));
    EXPECT_EQ(wide["state_hash"], upright["state_hash"]);
    EXPECT_EQ(wide["score"], upright["score"]);
    const nlohmann::json& wideControls = wide["controls"];
    const nlohmann::json& tallControls = upright["controls"];
    EXPECT_EQ(wideControls["width"], 960);
    // Controls are measured on a 540 x 960 screen, the landscape size turned upright, and not in
    // the window's 390 x 844. The limits below follow from that.
    EXPECT_EQ(tallControls["width"], 540);
    EXPECT_EQ(tallControls["height"], 960);
    EXPECT_EQ(Names(wideControls), Names(tallControls)) << "the same controls on both shapes";
    for (const auto& c : tallControls["controls"]) {
        EXPECT_LE(c["x"].get<int>() + c["w"].get<int>(), 540) << c;
        EXPECT_LE(c["y"].get<int>() + c["h"].get<int>(), 960) << c;
    }
}

}  // namespace iv::test
