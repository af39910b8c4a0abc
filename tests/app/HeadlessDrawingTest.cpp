// A headless run draws only the picture asked for: without --screenshot no frame is drawn, with
// one only the last, and neither changes the game that was played.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "support/TempDir.h"

namespace iv::test {

namespace {
struct Outcome {
    int status = -1;
    nlohmann::json report;
};

Outcome Play(const app::Options& options) {
    testing::internal::CaptureStdout();
    Outcome run;
    run.status = app::RunGame(options);
    auto report = nlohmann::json::parse(testing::internal::GetCapturedStdout(), nullptr, false);
    if (report.is_object()) report.erase("wall_seconds");
    run.report = report;
    return run;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(HeadlessDrawing, TheScreenshotIsTheLastFramePlayedAndDrawingChangesNothingElse) {
    TempDir dir;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 1;
    options.seed = 4;
    options.untilScene = "4_Score";
    options.seconds = 400;

    auto withPicture = options;
    withPicture.dataDir = dir.File("a");
    withPicture.screenshot = dir.File("until-tally.png");
    const Outcome pictured = Play(withPicture);
    ASSERT_EQ(pictured.status, 0);
    ASSERT_EQ(pictured.report["scene"], "4_Score");

    auto without = options;
    without.dataDir = dir.File("b");
    const Outcome blind = Play(without);
    EXPECT_EQ(blind.report, pictured.report) << "drawing changed the game";

    // The same game stopped by its frame count instead: its last frame, drawn before the tally
    // loaded at its end, is the picture the run that stopped at the tally must have kept.
    auto byFrames = options;
    byFrames.untilScene.clear();
    byFrames.frames = pictured.report["frames"].get<int64_t>();
    byFrames.dataDir = dir.File("c");
    byFrames.screenshot = dir.File("by-frames.png");
    const Outcome counted = Play(byFrames);
    EXPECT_EQ(counted.report["frames"], pictured.report["frames"]);
    const std::string a = Bytes(withPicture.screenshot), c = Bytes(byFrames.screenshot);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == c) << "the screenshot is not the battle's last frame";
}

}  // namespace iv::test
