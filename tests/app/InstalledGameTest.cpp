// The executable as a player gets it: copied elsewhere with its assets beside it (the installed
// layout, bin/ and share/ironvale/assets), started from another folder, and fed broken maps. It
// finds its assets from where it is, refuses to start without them, keeps every tank on the
// field whatever the map, and says in one line what is wrong with a map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace iv::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out, err;
    nlohmann::json report;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An installed copy of the game in a temporary prefix, with its own copy of the maps.
class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = fs::path(dir.Path()) / "prefix";
        fs::create_directories(prefix / "bin");
        fs::copy_file(IRONVALE_BINARY, prefix / "bin" / "ironvale");
        assets = prefix / "share" / "ironvale" / "assets";
        fs::create_directories(assets);
        const fs::path source = IRONVALE_SOURCE_ASSETS;
        for (const char* part : {"sprites", "sounds", "font.txt"}) fs::create_symlink(source / part, assets / part);
        fs::copy(source / "levels", assets / "levels");
        fs::create_directories(fs::path(dir.Path()) / "elsewhere");
    }

    void WriteMap(int number, const std::string& text) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.txt", number);
        std::ofstream(assets / "levels" / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Map(int number) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.txt", number);
        return Slurp((fs::path(IRONVALE_SOURCE_ASSETS) / "levels" / name).string());
    }

    GameRun Play(const std::string& args) {
        const std::string err = dir.File("stderr.txt");
        const std::string command = "cd " + (fs::path(dir.Path()) / "elsewhere").string() + " && " +
                                    (prefix / "bin" / "ironvale").string() + " --data-dir " + dir.File("data") + " " +
                                    args + " 2>" + err;
        auto run = iv::test::RunCommand(command);
        return {run.status, run.out, Slurp(err), iv::test::LastJsonLine(run.out)};
    }

    TempDir dir;
    fs::path prefix, assets;
};

// Map 1 with rows 25 and 26 (bottom) holding brick in every column: the player's spawn spot,
// columns 9 and 10, is covered.
std::string CoverTheBottomRows(const std::string& map) {
    std::vector<std::string> lines;
    std::stringstream in(map);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string bricks;
    for (int k = 0; k < 26; ++k) bricks += k ? ",2" : "2";
    lines[25] = lines[26] = bricks;
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

TEST_F(InstalledGame, PlaysFromAnotherFolderAndTellsItsVersion) {
    GameRun r = Play("--headless --level 3 --seconds 2");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["scene"], "3_Game");
    EXPECT_EQ(r.report["level"], 3);
    EXPECT_EQ(r.err.find("cannot"), std::string::npos) << r.err;
    GameRun v = Play("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("ironvale ") + IRONVALE_VERSION + "\n");
}

TEST_F(InstalledGame, WithoutItsAssetsItSaysSoInOneLineAndExits2) {
    fs::remove_all(prefix / "share");
    GameRun r = Play("--headless --level 1 --seconds 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("ironvale: no game assets found"), std::string::npos) << r.err;
}

TEST_F(InstalledGame, ACoveredSpawnSpotKeepsItsTanksOnTheFieldAndTheBotPlaying) {
    WriteMap(1, CoverTheBottomRows(Map(1)));
    for (int seed : {1, 3, 4, 5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameRun r = Play("--headless --autoplay --level 1 --seconds 30 --seed " + std::to_string(seed));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(r.report.is_object()) << r.out;
        EXPECT_NE(r.err.find("built-in map 1: 4 tiles on spawn spots are left out"), std::string::npos) << r.err;
        if (r.report["player"].is_object()) {
            const double x = r.report["player"]["x"], y = r.report["player"]["y"];
            EXPECT_TRUE(x >= -12.25 && x <= 12.25 && y >= -25.25 && y <= -0.75) << x << ", " << y;
        }
    }
}

TEST_F(InstalledGame, UnknownRosterEntriesComeAsBasicTanksWhoseKillsCountAndScore) {
    // Bonuses the bot picks up add their own points, so the score is at least the kills' points.
    std::string map = Map(1);
    map.replace(0, map.find('\n'), "1,1,1,x,1,,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
    WriteMap(1, map);
    GameRun r = Play("--headless --autoplay --level 1 --seed 4 --seconds 400 --until-scene 4_Score");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("built-in map 1: roster entry 4 is \"x\""), std::string::npos) << r.err;
    int kills = 0;
    for (int k : r.report["kills"]) kills += k;
    EXPECT_GT(kills, 4);
    EXPECT_EQ(kills, r.report["born"].get<int>() - r.report["alive"].get<int>());
    EXPECT_GE(r.report["score"].get<int>(), 100 * kills) << "every kill of a basic tank scores 100";
}

TEST_F(InstalledGame, AMapLargerThanTheFieldIsRefusedInOneLineAndTheFieldStaysEmpty) {
    std::string map = Map(2);
    map.erase(map.find_last_not_of(" \r\n") + 1);
    std::string row;
    for (int k = 0; k < 26; ++k) row += k ? ",2" : "2";
    for (int i = 0; i < 2600; ++i) map += "\n" + row;
    WriteMap(2, map);
    GameRun r = Play("--headless --level 2 --seconds 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("built-in map 2: the map has 2626 rows, not 26"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("larger than the 26 x 26 field, so the field stays empty"), std::string::npos) << r.err;
    EXPECT_EQ(r.report["scene"], "3_Game");
}

}  // namespace
}  // namespace iv::test
