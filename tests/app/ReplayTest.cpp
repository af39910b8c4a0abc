// A scripted battle and its fingerprint: the same seed and input give the same state hash on
// every run and from a replay of its recording, and the value is pinned, so the g++ Release build
// and the clang sanitizer build must agree with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
constexpr const char* kPinnedHash = "ff28190ae1edcb23";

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

// The kept recordings (bot battles of some minutes, one and two players, several maps, made by
// scripts/record-replays) end on their recorded frame and hash in this build: with the browser's
// replay of the same files (tests/web/replay-test.mjs) one input gives one hash on g++, clang and
// wasm, which a battle between a desktop and a browser stands on.
TEST(Replay, EachKeptRecordingEndsOnItsRecordedHash) {
    const std::filesystem::path folder = std::filesystem::path(IRONVALE_SOURCE_DIR) / "tests/data/replays";
    std::vector<std::filesystem::path> recordings;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".rec") recordings.push_back(entry.path());
    ASSERT_FALSE(recordings.empty()) << folder;
    for (const auto& recording : recordings) {
        TempDir dir;
        GameRun run = Game("--headless --replay " + recording.string() + " --data-dir " + dir.File("data"));
        ASSERT_EQ(run.status, 0) << recording << "\n" << run.out;
        std::ifstream in(recording);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        const nlohmann::json end = nlohmann::json::parse(last);
        EXPECT_EQ(run.report["frames"], end["end"]) << recording;
        EXPECT_EQ(run.report["state_hash"], end["state_hash"]) << recording << " (scripts/record-replays remakes them)";
        EXPECT_EQ(run.report["replay_matches"], true) << recording;
    }
}

// Two players' machines keep different dates: a battle is the same whatever its start date (the
// day, the turn of a year), so a desktop and a browser whose clocks differ still agree.
TEST(Replay, AKeptRecordingEndsOnItsHashWhateverTheStartDate) {
    const std::string kept = std::string(IRONVALE_SOURCE_DIR) + "/tests/data/replays/level01-two-players.rec";
    std::ifstream in(kept);
    std::string header, rest, line;
    std::getline(in, header);
    while (std::getline(in, line)) rest += line + "\n";
    for (const char* date : {"[2031,7,19,23,59,58]", "[2027,12,31,23,59,59]", "[2026,2,28,0,0,1]"}) {
        nlohmann::json head = nlohmann::json::parse(header);
        head["start"] = nlohmann::json::parse(date);
        TempDir dir;
        std::ofstream(dir.File("dated.rec")) << head.dump() << "\n" << rest;
        GameRun run = Game("--headless --replay " + dir.File("dated.rec") + " --data-dir " + dir.File("data"));
        ASSERT_EQ(run.status, 0) << date << "\n" << run.out;
        EXPECT_EQ(run.report["replay_matches"], true) << date;
    }
}

// Two pads, one per player: the first drives up for longer than the second. The recording keeps
// each pad's seat, so its replay drives each tank with its own pad again.
TEST(Replay, ATwoPadBattleReplaysEachPlayersPad) {
    TempDir dir;
    std::ofstream(dir.File("pads.txt")) << "2.0 pad-press 0 Up\n2.0 pad-press 1 Up\n3.0 pad-release 1 Up\n"
                                           "4.0 pad-release 0 Up\n4.2 pad-press 1 A\n4.3 pad-release 1 A\n";
    GameRun first = Game("--headless --players 2 --level 1 --seed 3 --seconds 4.3 --input " + dir.File("pads.txt") +
                         " --data-dir " + dir.File("a") + " --record " + dir.File("pads.rec"));
    ASSERT_EQ(first.status, 0) << first.out;
    const nlohmann::json& one = first.report["players"][0];
    const nlohmann::json& two = first.report["players"][1];
    ASSERT_TRUE(one["y"].is_number() && two["y"].is_number()) << first.out;
    EXPECT_GT(two["y"].get<double>(), -24.5) << "player 2's pad drove its tank";
    EXPECT_GT(one["y"].get<double>(), two["y"].get<double>() + 1) << "player 1's pad, held longer, drove further";
    EXPECT_EQ(two["bullets"], 1) << "player 2's pad fired";

    GameRun replay = Game("--headless --replay " + dir.File("pads.rec") + " --data-dir " + dir.File("b"));
    ASSERT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(replay.report["replay_matches"], true);
    EXPECT_EQ(replay.report["players"], first.report["players"]);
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
    // An online battle's header: two players and both nicks, or it is not one.
    for (const char* online :
         {R"("players":2,"online":{"nicks":["Ann"]})", R"("players":2,"online":{"nicks":["Ann",7]})",
          R"("online":{"nicks":["Ann","Bob"]})", R"("players":2,"online":true)"}) {
        std::ofstream(dir.File("online.rec"))
            << R"({"ironvale_recording":1,"seed":1,"start":[2026,1,1,0,0,0],)" << online << "}\n";
        GameRun run = Game("--headless --replay " + dir.File("online.rec"));
        EXPECT_EQ(run.status, 2) << online;
        EXPECT_NE(run.out.find("line 1: bad online"), std::string::npos) << run.out;
    }
}

TEST(Replay, ARecordedEndOrFrameBeyondADayIsRefused) {
    TempDir dir;
    const std::string header = "{\"ironvale_recording\":1,\"seed\":1,\"start\":[2026,1,1,0,0,0]}\n";
    for (const char* line : {"{\"end\":1000000000000}", "{\"f\":99999999999,\"held\":[\"Up\"]}"}) {
        std::ofstream(dir.File("long.rec")) << header << line << "\n";
        GameRun run = Game("--headless --replay " + dir.File("long.rec"));
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.out.find("line 2: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("up to 5184000"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("\"scene\""), std::string::npos) << "the run did not start";
    }
}

// A recording or a screenshot that cannot be written (a full disk; here the full device behind
// a link) is said in one line and the run ends with status 2, not 0 over an empty file.
TEST(Replay, ARecordingOrScreenshotThatCannotBeWrittenEndsWithStatus2) {
    TempDir dir;
    std::error_code ec;
    std::filesystem::create_symlink("/dev/full", dir.File("full.rec"), ec);
    std::filesystem::create_symlink("/dev/full", dir.File("full.png"), ec);
    ASSERT_FALSE(ec) << ec.message();
    GameRun rec = Game("--headless --frames 30 --data-dir " + dir.File("a") + " --record " + dir.File("full.rec"));
    EXPECT_EQ(rec.status, 2) << rec.out;
    EXPECT_NE(rec.out.find("ironvale: cannot write the recording " + dir.File("full.rec")), std::string::npos)
        << rec.out;
    GameRun shot = Game("--headless --frames 30 --data-dir " + dir.File("b") + " --screenshot " + dir.File("full.png"));
    EXPECT_EQ(shot.status, 2) << shot.out;
    EXPECT_NE(shot.out.find("ironvale: screenshot: " + dir.File("full.png") + ": writing failed"), std::string::npos)
        << shot.out;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("full.png"))) << "the link was not replaced by a file";
}

// A --play-csv battle carries its map in the recording: it replays to the same hash after the
// file has changed, and a --play-csv given to the replay must be that same map.
TEST(Replay, APlayCsvBattleReplaysFromTheMapItsRecordingCarries) {
    TempDir dir;
    std::filesystem::copy_file(std::string(IRONVALE_SOURCE_DIR) + "/tests/data/play_river.csv", dir.File("map.csv"));
    std::filesystem::copy_file(dir.File("map.csv"), dir.File("same.csv"));
    std::ofstream(dir.File("input.txt")) << kScript;
    GameRun first = Game("--headless --seed 3 --seconds 8 --play-csv " + dir.File("map.csv") + " --input " +
                         dir.File("input.txt") + " --data-dir " + dir.File("a") + " --record " + dir.File("csv.rec"));
    ASSERT_EQ(first.status, 0) << first.out;
    std::ofstream(dir.File("map.csv"), std::ios::trunc) << "3,3,3,\n";  // the file changes afterwards

    GameRun alone = Game("--headless --replay " + dir.File("csv.rec") + " --data-dir " + dir.File("b"));
    ASSERT_EQ(alone.status, 0) << alone.out;
    EXPECT_EQ(alone.report["state_hash"], first.report["state_hash"]);
    EXPECT_EQ(alone.report["replay_matches"], true);

    GameRun same = Game("--headless --replay " + dir.File("csv.rec") + " --play-csv " + dir.File("same.csv") +
                        " --data-dir " + dir.File("c"));
    ASSERT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.report["replay_matches"], true);

    GameRun changed = Game("--headless --replay " + dir.File("csv.rec") + " --play-csv " + dir.File("map.csv") +
                           " --data-dir " + dir.File("d"));
    EXPECT_EQ(changed.status, 2) << changed.out;
    EXPECT_NE(changed.out.find("is not the level CSV the recording was made with"), std::string::npos) << changed.out;

    // A recording made without a CSV does not take one.
    GameRun plain = Game("--headless --frames 20 --data-dir " + dir.File("e") + " --record " + dir.File("plain.rec"));
    ASSERT_EQ(plain.status, 0) << plain.out;
    GameRun given = Game("--headless --replay " + dir.File("plain.rec") + " --play-csv " + dir.File("same.csv") +
                         " --data-dir " + dir.File("f"));
    EXPECT_EQ(given.status, 2) << given.out;
}

}  // namespace
}  // namespace iv::test
