// The controls list of the headless line (and of the page's ironvale_controls_json): every
// control a finger can press on the screen, with the area it answers in, on the screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/Game.h"
#include "support/TempDir.h"

namespace iv::test {

namespace {
nlohmann::json Controls(app::Options options) {
    options.headless = true;
    options.controls = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = app::RunGame(options);
    testing::internal::GetCapturedStderr();
    auto report = nlohmann::json::parse(testing::internal::GetCapturedStdout(), nullptr, false);
    EXPECT_EQ(status, 0);
    return report.is_object() ? report["controls"] : nlohmann::json();
}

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
        EXPECT_LE(x + w, 960) << c;
        EXPECT_LE(y + h, 540) << c;
    }
}

TEST(ControlsList, WithoutTheOptionTheLineHasNoControls) {
    TempDir dir;
    app::Options options;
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

}  // namespace iv::test
