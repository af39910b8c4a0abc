// The level CSV's reader and code table.
#include <gtest/gtest.h>

#include "leveltools/LevelCsv.h"

namespace iv {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Even empty text gives one line with one empty cell, so callers never get an empty list from it.
// A comma at the end of a line opens one more empty cell.
TEST(LevelCsv, ReadersTrimTheTextEachCellAndKeepTheLinesAsTheyAre) {
    EXPECT_EQ(LevelCsv::Parse(""), (Lines{{""}}));
    // Trimming the whole text first removes the blank start and end, while the blank line in the
    // middle stays as a line, which keeps later lines at their numbers.
    EXPECT_EQ(LevelCsv::Parse("\r\n 1, G ,\r\n\n-\r\n  "), (Lines{{"1", "G", ""}, {""}, {"-"}}));
    EXPECT_EQ(LevelCsv::Parse("1,2\n3"), (Lines{{"1", "2"}, {"3"}})) << "lines of different lengths";
    EXPECT_EQ(LevelCsv::Parse(",,"), (Lines{{"", "", ""}}));
}

// Block_Water is the beginning of Block_Water_ice, so a match on the shorter name alone would turn
// 6 into 7. A single brick quarter counts as brick, case matters, and names without a code, the
// tank's among them, give "-".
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

// The strays here are 8, the lower-case g, T and the cell of two control characters. Empty cells
// and "-" are not counted.
TEST(LevelCsv, StrayCellsAreCountedAndTheFirstNamed) {
    auto s = LevelCsv::FindStrays(LevelCsv::Parse("1,-,G,,\n8,g,T\n\x01\x02"));
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.Describe(), "4 cells hold no code and made nothing (the first, line 2 cell 1, holds \"8\")");
    // Characters that cannot be printed are shown as question marks, one for each, so the message
    // stays readable for a binary file.
    auto binary = LevelCsv::FindStrays(LevelCsv::Parse("\x01\x02\x7f"));
    EXPECT_EQ(binary.Describe(), "1 cell holds no code and made nothing (the first, line 1 cell 1, holds \"???\")");
    EXPECT_EQ(LevelCsv::FindStrays(LevelCsv::Parse("1,2,3,4,5,6,7,G,N,U,F,P,-,")).Describe(), "");
}

}  // namespace
}  // namespace iv
