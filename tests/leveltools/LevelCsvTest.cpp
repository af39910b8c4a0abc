// The level CSV's reader and code table.
#include <gtest/gtest.h>

#include <fstream>

#include "leveltools/LevelCsv.h"
#include "support/TempDir.h"

namespace iv {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// The reader drops blank space around the whole text first, then splits into lines and cells and
// trims each cell.
TEST(LevelCsv, ReadersTrimTheTextEachCellAndKeepTheLinesAsTheyAre) {
    // Even an empty text yields one line with one empty cell, not an empty list.
    EXPECT_EQ(LevelCsv::Parse(""), (Lines{{""}}));
    // The comma after G leaves a third, empty cell. The blank line in the middle stays as a line
    // of one empty cell, because dropping it would move every later line up the map.
    EXPECT_EQ(LevelCsv::Parse("\r\n 1, G ,\r\n\n-\r\n  "), (Lines{{"1", "G", ""}, {""}, {"-"}}));
    EXPECT_EQ(LevelCsv::Parse("1,2\n3"), (Lines{{"1", "2"}, {"3"}})) << "lines of different lengths";
    EXPECT_EQ(LevelCsv::Parse(",,"), (Lines{{"", "", ""}}));
}

// Names must match in case and, for whole objects, in the "(Clone)" suffix: plain "Gerb" gives
// "-". One brick piece, "Block_Brick_3", gives the same code as the whole brick, and an unknown or
// empty name gives an empty cell.
TEST(LevelCsv, TheSaveWritesOneCodeForEveryObjectName) {
    const std::pair<const char*, const char*> table[] = {
        {"Block_Gray(Clone)", "1"},
        {"Block_Brick(Clone)", "2"},
        {"Block_Brick_3", "2"},
        {"Block_Armor(Clone)", "3"},
        {"Block_Grass(Clone)", "4"},
        {"Block_Ice(Clone)", "5"},
        {"Block_Water_ice(Clone)", "6"},
        {"Block_Water(Clone)", "7"},
        {"Gerb(Clone)", "G"},
        {"SpawnPointRed(Clone)", "N"},
        {"SpawnPointBlue(Clone)", "U"},
        {"Flag(Clone)", "F"},
        {"Portal(Clone)", "P"},
        {"Tank(Clone)", "-"},
        {"Gerb", "-"},
        {"block_gray(Clone)", "-"},
        {"", "-"},
    };
    for (const auto& [name, code] : table) EXPECT_EQ(LevelCsv::CodeForObjectName(name), code) << name;
}

TEST(LevelCsv, StrayCellsAreCountedAndTheFirstNamed) {
    // The four strays are "8", "g", "T" and the two control bytes. "-" and empty cells are not
    // counted, and positions in the message start from 1.
    auto s = LevelCsv::FindStrays(LevelCsv::Parse("1,-,G,,\n8,g,T\n\x01\x02"));
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.Describe(), "4 cells hold no code and made nothing (the first, line 2 cell 1, holds \"8\")");
    // Each unprintable byte is shown as one question mark, so the message stays readable.
    auto binary = LevelCsv::FindStrays(LevelCsv::Parse("\x01\x02\x7f"));
    EXPECT_EQ(binary.Describe(), "1 cell holds no code and made nothing (the first, line 1 cell 1, holds \"???\")");
    EXPECT_EQ(LevelCsv::FindStrays(LevelCsv::Parse("1,2,3,4,5,6,7,G,N,U,F,P,-,")).Describe(), "");
}

// n lines of m cells, each followed by a comma, as the editor writes them.
std::string Grid(int lines, int cells, const std::string& code = "-") {
    std::string text;
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < cells; ++x) text += code + ",";
        if (y + 1 < lines) text += '\n';
    }
    return text;
}

// An empty expectation means the text is accepted. A "-" past the grid counts as a code here, as
// the 2600-line grid of dashes shows, while blank cells do not. The last case is all spaces, so
// only its length can refuse it.
TEST(LevelCsv, TextsPastTheGridOrItsSizeAreRefusedInOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {Grid(100, 100, "1"), ""},
        {Grid(100, 100) + "\n,,,\n  \n", ""},  // blank lines and empty cells past the grid are no code
        {Grid(3, 100) + " , ,", ""},
        {Grid(101, 1, "2"), "line 101, cell 1 holds a code"},
        {Grid(2, 100) + "G", "line 2, cell 101 holds a code"},
        {Grid(2600, 30), "line 101, cell 1 holds a code"},
        {std::string(LevelCsv::kMostBytes + 1, ' '), "larger than 1 MiB"},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        const std::string problem = LevelCsv::CheckBounds(text);
        if (says.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(says), std::string::npos) << problem;
            // The message must fit on a single line.
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        }
    }
}

TEST(LevelCsv, OnlyTheGridIsReadAndFilesPastTheirBoundAreNotReadWhole) {
    // Of 2600 lines of 300 cells, the reader keeps 100 lines of 101 pieces. The extra piece
    // matches what a regular line yields after its final comma; in this wider grid it holds a "3".
    const auto lines = LevelCsv::Parse(Grid(2600, 300, "3"));
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0].size(), 101u) << "100 cells and the piece after the last comma";
    EXPECT_EQ(lines[99][100], "3");

    test::TempDir dir;
    std::string error;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before ReadFile opens it.
    std::ofstream(dir.File("big.csv"), std::ios::binary) << std::string(3 * LevelCsv::kMostBytes, '-');
    EXPECT_FALSE(LevelCsv::ReadFile(dir.File("big.csv"), error));
    EXPECT_EQ(error, "level CSV " + dir.File("big.csv") +
                         " is larger than 1 MiB, the most the level tools read (a 100 x 100 grid is about 20 KB)");
    // The path of a folder must be reported as unreadable, not returned as an empty text.
    EXPECT_FALSE(LevelCsv::ReadFile(dir.Path(), error));
    EXPECT_EQ(error, "cannot read level CSV " + dir.Path());
    std::ofstream(dir.File("grid.csv"), std::ios::binary) << Grid(100, 100);
    auto text = LevelCsv::ReadFile(dir.File("grid.csv"), error);
    ASSERT_TRUE(text);
    // The text comes back byte for byte, with no trimming at this stage.
    EXPECT_EQ(*text, Grid(100, 100));
}

}  // namespace
}  // namespace iv
