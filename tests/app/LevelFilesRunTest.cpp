// The executable with the level tools' options: a desktop-made map played in battle, the level
// maker started by its file, and the refusals of a file that cannot be read or options that
// cannot go together.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

// Runs the built game headless through a shell and judges it from outside, by exit status and
// printed text alone. Each test hands its options to one helper, which returns both in a small
// struct. Accepted maps must end with status 0 and name the expected scene in the report; refused
// input must end with status 2 and print exactly one line. No state passes between runs, since
// each gets its own data folder.
struct Result {
    int status = -1;
    std::string out;  // stdout and stderr
};

Result RunGame(const std::string& args) {
    // Must outlive the command, as the game keeps its data there while it runs.
    iv::test::TempDir data;
    // The cd lets relative paths such as tests/data/play_river.csv resolve wherever the test is
    // started. The args go in unquoted, so the shell splits them at spaces.
    const std::string command = std::string("cd ") + IRONVALE_SOURCE_DIR + " && " + IRONVALE_BINARY +
                                " --headless --data-dir " + data.Path() + " " + args + " 2>&1";
    auto run = iv::test::RunCommand(command);
    return {run.status, run.out};
}

TEST(LevelFilesRun, PlayCsvPlaysTheMapInBattleAndSaysWhatWasDropped) {
    auto r = RunGame("--play-csv tests/data/play_river.csv --seconds 3");
    EXPECT_EQ(r.status, 0) << r.out;
    // A search, not an equality: the report and the message about dropped cells share one output.
    EXPECT_NE(r.out.find("\"scene\":\"3_Game\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ironvale: play tests/data/play_river.csv: kept 160 tiles of the 26 x 26 field, dropped 8 "
                         "marker cells"),
              std::string::npos)
        << r.out;
}

TEST(LevelFilesRun, LevelCsvAloneStartsTheLevelMaker) {
    auto r = RunGame("--level-csv tests/data/play_river.csv --frames 2");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"scene\":\"LevelMaker\""), std::string::npos) << r.out;
}

TEST(LevelFilesRun, AnUnreadableFileOrAClashOfOptionsIsOneLineAndStatus2) {
    // tests/data exists but is a directory, so it checks that a path which is present yet
    // unreadable is refused like a missing one.
    const std::pair<const char*, const char*> cases[] = {
        {"--play-csv tests/data/no-such.csv --frames 1", "ironvale: cannot read level CSV tests/data/no-such.csv\n"},
        {"--level-csv tests/data --frames 1", "ironvale: cannot read level CSV tests/data\n"},
        {"--play-csv tests/data/play_river.csv --scene LevelEditor",
         "ironvale: --play-csv starts its own battle; it cannot go with --scene or --level\n"},
        {"--level-csv", "ironvale: option --level-csv needs a value\n"},
    };
    for (const auto& [args, line] : cases) {
        auto r = RunGame(args);
        EXPECT_EQ(r.status, 2) << args;
        // Comparing the whole output also fails on any extra log line or report.
        EXPECT_EQ(r.out, line) << args;
    }
}

TEST(LevelFilesRun, AFilePastTheBoundIsRefusedInOneLineWithStatus2) {
    iv::test::TempDir files;
    std::string rows;
    for (int i = 0; i < 2600; ++i) rows += "-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,1,\n";
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // the game reads it.
    std::ofstream(files.File("rows.csv"), std::ios::binary) << rows;
    // 2 << 20 is 2,097,152 bytes, twice the limit.
    std::ofstream(files.File("huge.csv"), std::ios::binary) << std::string(2 << 20, '-');
    const std::pair<std::string, std::string> cases[] = {
        {"--level-csv " + files.File("rows.csv"),
         "ironvale: " + files.File("rows.csv") +
             ": the level CSV reaches past the 100 x 100 grid (line 101, cell 1 holds a code)\n"},
        {"--play-csv " + files.File("huge.csv"),
         "ironvale: level CSV " + files.File("huge.csv") +
             " is larger than 1 MiB, the most the level tools read (a 100 x 100 grid is about 20 KB)\n"},
    };
    for (const auto& [args, line] : cases) {
        // One frame keeps the run short should a file be accepted after all.
        auto r = RunGame(args + " --frames 1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, line) << args;
    }
}

}  // namespace
