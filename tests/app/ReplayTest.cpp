// A scripted battle and its fingerprint: the same seed and input give the same state hash on
// every run and from a replay of its recording, and the value is pinned, so the g++ Release build
// and the clang sanitizer build must agree with it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace iv::test {
namespace {

struct GameRun {
    int status = -1;
    std::string out;
    nlohmann::json report;
};

GameRun Game(const std::string& args) {
    auto run = iv::test::RunCommand(std::string(IRONVALE_BINARY) + " " + args + " 2>&1");
    return {run.status, run.out, iv::test::LastJsonLine(run.out)};
}

// Twelve seconds of level 3: drive up and left, fire, turn, fire again.
constexpr const char* kScript =
    "1.6 press Up\n2.5 release Up\n2.6 press Space\n2.7 release Space\n2.8 press Left\n4.0 release Left\n"
    "4.1 press Space\n4.2 release Space\n4.5 press Down\n5.5 release Down\n6.0 press Right\n8.0 release Right\n"
    "8.1 press Space\n8.2 release Space\n9.0 press Up\n11.0 release Up\n11.2 press Space\n11.3 release Space\n";

// The battle's fingerprint after those twelve seconds, in every build. A change to the battle's
// rules, the map or the enemies moves it; then this is the one line to update, once both builds
// agree on the new value.
constexpr const char* kPinnedHash = "d9720b1257155af8";

TEST(Replay, AScriptedBattleHasOneHashOnEveryRunFromItsReplayAndInEveryBuild) {
    TempDir dir;
    std::ofstream(dir.File("input.txt")) << kScript;
    const std::string battle = "--headless --level 3 --seed 7 --seconds 12 --input " + dir.File("input.txt");
    GameRun first = Game(battle + " --data-dir " + dir.File("a") + " --record " + dir.File("battle.rec"));
    GameRun second = Game(battle + " --data-dir " + dir.File("b"));
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0) << second.out;
    ASSERT_TRUE(first.report.contains("state_hash")) << first.out;
    EXPECT_EQ(first.report["state_hash"], second.report["state_hash"]);
    EXPECT_EQ(first.report["state_hash"], kPinnedHash);

    GameRun replay = Game("--headless --replay " + dir.File("battle.rec") + " --data-dir " + dir.File("c"));
    ASSERT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(replay.report["state_hash"], first.report["state_hash"]);
    EXPECT_EQ(replay.report["frames"], first.report["frames"]);
    EXPECT_EQ(replay.report["replay_matches"], true);
    EXPECT_EQ(replay.report["player"], first.report["player"]);
}

TEST(Replay, ABrokenRecordingIsOneLineAndExit2) {
    TempDir dir;
    std::ofstream(dir.File("bad.rec")) << "{\"ironvale_recording\":1,\"seed\":1,\"start\":[2026,1,1,0,0,0]}\n"
                                       << "{\"f\":5,\"held\":[\"Jump\"]}\n";
    GameRun bad = Game("--headless --replay " + dir.File("bad.rec"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "ironvale: " + dir.File("bad.rec") + ": line 2: unknown key in held\n");
    GameRun missing = Game("--headless --replay " + dir.File("none.rec"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "ironvale: cannot read the recording " + dir.File("none.rec") + "\n");
    GameRun both = Game("--record a --replay b");
    EXPECT_EQ(both.status, 2);
}

}  // namespace
}  // namespace iv::test
