// Reading the classic level text: both forms, cells with blanks, mirroring, level to map and stage.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "battle/ClassicLevelText.h"

namespace iv {
namespace {

// Twenty entries, the roster length the tests expect, with each of the types 1 to 4 five times.
const std::string kRoster = "1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4";

// Has 26 cells and no trailing comma, unlike the rows of the user level form.
std::string EmptyRow() {
    std::string row = "-";
    for (int k = 2; k <= 26; ++k) row += ",-";
    return row;
}

// A built-in text whose row `row` is `special` and every other row is empty.
std::string BuiltInWithRow(int row, const std::string& special) {
    // The roster takes the first line and the rows follow it. Rows are counted from 1, as in
    // TileAt.
    std::string text = kRoster;
    for (int r = 1; r <= 26; ++r) text += "\n" + (r == row ? special : EmptyRow());
    return text;
}

// File names have two digits, so map 1 is read from "01.txt". A file that cannot be opened gives
// an empty text, which is why the caller checks the row count first.
ClassicLevelText LoadMap(int number) {
    std::string name = (number < 10 ? "0" : "") + std::to_string(number) + ".txt";
    // Binary mode hands line ends to the parser exactly as they stand in the file.
    std::ifstream file(std::string(IRONVALE_SOURCE_ASSETS) + "/levels/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return ClassicLevelText::ParseBuiltIn(text.str());
}

TEST(ClassicLevelText, ReadsRosterRowsAndEveryCellCode) {
    // Columns 1 to 7 hold the seven tile codes, followed by a dash, an empty cell and an unknown
    // code. The last three all build nothing.
    std::string row = "1,2,3,4,5,6,7,-,,x,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-";
    // Blank lines and spaces around the whole text must not shift the roster or the rows.
    ClassicLevelText level = ClassicLevelText::ParseBuiltIn("\n  " + BuiltInWithRow(3, row) + "\n\n");
    EXPECT_EQ(level.roster.size(), 20u);
    EXPECT_EQ(level.roster.front(), "1");
    ASSERT_EQ(level.rows.size(), 26u);
    const ClassicTile expected[] = {
        ClassicTile::GrayBlock, ClassicTile::Brick, ClassicTile::Armor, ClassicTile::Grass, ClassicTile::Ice,
        ClassicTile::IceWater,  ClassicTile::Water, ClassicTile::None,  ClassicTile::None,  ClassicTile::None};
    for (int column = 1; column <= 10; ++column) EXPECT_EQ(level.TileAt(column, 3), expected[column - 1]) << column;
    // The unknown code is kept as written, so that Problems can quote it. The row list counts from
    // zero, so this is row 3, column 10.
    EXPECT_EQ(level.rows[2][9].code, "x");

    std::vector<ClassicLevelText::Placement> placed = level.Placements(false);
    // Only cells with a tile are placed, so 7 of the 26 cells in the row give an entry and the
    // empty rows give none.
    ASSERT_EQ(placed.size(), 7u);
    EXPECT_EQ(placed[3].tile, ClassicTile::Grass);
    EXPECT_EQ(placed[3].z, -1.0f);
    EXPECT_EQ(placed[4].z, 1.0f);  // ice lies under the tanks
    EXPECT_EQ(placed[1].z, 0.0f);
    EXPECT_EQ(placed[6].x, 7);
    // Row 1 is built at height 0 and each further row one lower, so row 3 lands at 1 - 3 = -2.
    EXPECT_EQ(placed[6].y, -2);

    std::vector<std::string> problems = level.Problems();
    // The dash and the empty cell are valid ways to leave a cell free; only the "x" is reported.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "row 3 column 10 holds \"x\", which is no cell code");
}

TEST(ClassicLevelText, CellsWithBlanksBuildTheirTilesInTheirColumns) {
    // Blanks around codes, a blank-only cell and a carriage return at the line end: the columns
    // after each of them stay where they are.
    std::string row = " 2 ,\t3,  ,4 ,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-,-, 7\r";
    ClassicLevelText level = ClassicLevelText::ParseBuiltIn(BuiltInWithRow(5, row));
    EXPECT_EQ(level.TileAt(1, 5), ClassicTile::Brick);
    EXPECT_EQ(level.TileAt(2, 5), ClassicTile::Armor);
    EXPECT_EQ(level.TileAt(3, 5), ClassicTile::None);
    EXPECT_EQ(level.TileAt(4, 5), ClassicTile::Grass);
    EXPECT_EQ(level.TileAt(26, 5), ClassicTile::Water);
    // Blanks are no error in cells, not even in a cell that holds nothing else.
    EXPECT_TRUE(level.Problems().empty());
}

TEST(ClassicLevelText, RosterEntriesAreTakenAsWritten) {
    // Cells forgive blanks, roster entries do not: " 2" and a carriage return name no enemy type.
    std::string text = BuiltInWithRow(1, EmptyRow());
    // The roster comes first in the text, so the first match lies in it. The added blank belongs
    // to the second entry.
    text.replace(text.find("1,2,3"), 5, "1, 2,3");
    // Looked up after the replacement, which made the roster line one character longer.
    size_t lineEnd = text.find('\n');
    text.insert(lineEnd, "\r");
    ClassicLevelText level = ClassicLevelText::ParseBuiltIn(text);
    ASSERT_EQ(level.roster.size(), 20u);
    EXPECT_EQ(level.roster[1], " 2");
    EXPECT_EQ(level.roster[19], "4\r");
    EXPECT_EQ(ClassicLevelText::EnemyType(level.roster[0]), 1);
    EXPECT_EQ(ClassicLevelText::EnemyType(level.roster[1]), 0);
    EXPECT_EQ(ClassicLevelText::EnemyType(level.roster[19]), 0);
    // Enemy types run from 1 to 4, and 0 means that the entry names none.
    EXPECT_EQ(ClassicLevelText::EnemyType("5"), 0);
    // One problem for each of the two damaged entries, the second and the twentieth.
    EXPECT_EQ(level.Problems().size(), 2u);
}

TEST(ClassicLevelText, ReadsTheUserLevelForm) {
    std::string empty = "";
    // A comma follows every cell, the last one included, so splitting the row yields 26 dashes and
    // one empty cell.
    for (int k = 0; k < 26; ++k) empty += "-,";
    std::string text;
    for (int r = 0; r < 26; ++r) text += "d" + empty;
    ClassicLevelText blank = ClassicLevelText::ParseUserLevel(text);
    EXPECT_EQ(blank.form, ClassicLevelText::Form::UserLevel);
    EXPECT_TRUE(blank.roster.empty());
    ASSERT_EQ(blank.rows.size(), 26u);
    EXPECT_EQ(blank.rows[0].size(), 27u);  // the last comma adds an empty cell
    EXPECT_TRUE(blank.Placements(false).empty());
    EXPECT_TRUE(blank.Problems().empty());

    // Whatever comes before the first "d" is ignored; the reader accepts every code.
    std::string painted = "1,2,3,4,5,6,7,";
    for (int k = 8; k <= 26; ++k) painted += "-,";
    // The junk contains codes and a line break but no "d", so it must not turn into a row of its
    // own. The count of 26 rows below proves that.
    std::string withJunk = "  1,1,1\n" + std::string("d") + painted;
    for (int r = 1; r < 26; ++r) withJunk += "d" + empty;
    ClassicLevelText level = ClassicLevelText::ParseUserLevel(withJunk + "\n");
    ASSERT_EQ(level.rows.size(), 26u);
    EXPECT_EQ(level.TileAt(1, 1), ClassicTile::GrayBlock);
    EXPECT_EQ(level.TileAt(7, 1), ClassicTile::Water);
    EXPECT_EQ(level.Placements(false).size(), 7u);

    // An absent level parses to no rows at all, and asking for its placements must still work.
    ClassicLevelText absent = ClassicLevelText::ParseUserLevel("");
    EXPECT_TRUE(absent.rows.empty());
    EXPECT_TRUE(absent.Placements(true).empty());
}

TEST(ClassicLevelText, TheUserLevelWriterIsReadBackCellForCell) {
    std::string empty;
    for (int r = 0; r < 26; ++r) {
        empty += "d";
        for (int k = 0; k < 26; ++k) empty += "-,";
    }
    // A grid without rows is filled up to a full field.
    EXPECT_EQ(ClassicLevelText::FormatUserLevel({}), empty) << "an empty field is 26 rows of '-,'";

    std::vector<std::vector<ClassicTile>> grid(26, std::vector<ClassicTile>(26, ClassicTile::None));
    // Two opposite corners check the ends of the field. The ice at row 13, column 4 is off the
    // diagonal, so swapping rows and columns would be noticed.
    grid[0][0] = ClassicTile::Brick;
    grid[25][25] = ClassicTile::Water;
    grid[12][3] = ClassicTile::Ice;
    const std::string text = ClassicLevelText::FormatUserLevel(grid);
    // The first row starts with its "d", then the brick code 2, then an empty cell.
    EXPECT_EQ(text.substr(0, 5), "d2,-,");
    const ClassicLevelText back = ClassicLevelText::ParseUserLevel(text);
    EXPECT_TRUE(back.Problems().empty());
    for (int row = 1; row <= 26; ++row)
        for (int x = 1; x <= 26; ++x) EXPECT_EQ(back.TileAt(x, row), grid[row - 1][x - 1]) << row << "," << x;
}

TEST(ClassicLevelText, MirroredColumnKIsBuiltAt27MinusK) {
    // Distinct tiles in the outer two columns on each side, and a trailing comma: a mirror that
    // reverses the cell list, or is one column off, puts them in the wrong places.
    std::string row = "2,3";
    // Twenty-two empty cells join the two pairs into 26 columns, and the trailing comma adds a
    // 27th cell. Mirroring has to use the fixed width of 26, not the length of the list.
    for (int k = 3; k <= 24; ++k) row += ",-";
    row += ",4,7,";
    ClassicLevelText level = ClassicLevelText::ParseBuiltIn(BuiltInWithRow(2, row));
    // With mirroring on, TileAt takes the column on the built field: column 26 shows cell 1 of the
    // text, since 27 - 26 = 1.
    EXPECT_EQ(level.TileAt(26, 2, true), ClassicTile::Brick);
    EXPECT_EQ(level.TileAt(25, 2, true), ClassicTile::Armor);
    EXPECT_EQ(level.TileAt(2, 2, true), ClassicTile::Grass);
    EXPECT_EQ(level.TileAt(1, 2, true), ClassicTile::Water);

    std::vector<ClassicLevelText::Placement> placed = level.Placements(true);
    ASSERT_EQ(placed.size(), 4u);
    // Placements keep the order of the text, so the x values fall from 26 to 1 instead of being
    // sorted.
    const int expectedX[] = {26, 25, 2, 1};
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].x, expectedX[i]) << i;
        EXPECT_EQ(placed[i].y, -1);
    }
    EXPECT_EQ(level.Placements(false)[0].x, 1);
}

TEST(ClassicLevelText, LevelNumberGivesStageMapAndMirror) {
    struct Case {
        int level, stage, map;
        bool mirrored;
    };
    // The cases sit on both sides of each change. From level 1 on, the map is (level - 1) % 35 +
    // 1: for 260 that is 259 % 35 + 1 = 15, and for 211 it is 210 % 35 + 1 = 1. Levels below 1 use
    // map 1, and mirroring starts at 176 and does not end.
    const Case cases[] = {
        {-4, 1, 1, false},  {0, 1, 1, false},    {1, 1, 1, false},    {35, 1, 35, false}, {36, 2, 1, false},
        {70, 2, 35, false}, {71, 3, 1, false},   {105, 3, 35, false}, {106, 4, 1, false}, {140, 4, 35, false},
        {141, 5, 1, false}, {175, 5, 35, false}, {176, 6, 1, true},   {186, 6, 11, true}, {210, 6, 35, true},
        {211, 6, 1, true},  {260, 6, 15, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassicLevelText::StageForLevel(c.level), c.stage) << c.level;
        EXPECT_EQ(ClassicLevelText::MapNumberForLevel(c.level), c.map) << c.level;
        EXPECT_EQ(ClassicLevelText::IsMirroredLevel(c.level), c.mirrored) << c.level;
    }
}

TEST(ClassicLevelText, LevelBeyond35PlaysItsMapMirroredFrom176) {
    // Map 11 is lopsided, so its mirror image is a different field.
    ClassicLevelText map = LoadMap(ClassicLevelText::MapNumberForLevel(186));
    // Stops here if the map file was not read, because the comparisons below would otherwise run
    // on empty cells.
    ASSERT_EQ(map.rows.size(), 26u);
    bool differs = false;
    for (int row = 1; row <= 26; ++row) {
        for (int x = 1; x <= 26; ++x) {
            EXPECT_EQ(map.TileAt(x, row, ClassicLevelText::IsMirroredLevel(186)), map.TileAt(27 - x, row));
            // Level 46 plays the same map 11 but lies below 176, so its cells stay in place.
            EXPECT_EQ(map.TileAt(x, row, ClassicLevelText::IsMirroredLevel(46)), map.TileAt(x, row));
            // One differing cell is enough. Without it, a symmetric map would pass the mirror
            // checks even if nothing were mirrored.
            differs = differs || map.TileAt(x, row, true) != map.TileAt(x, row);
        }
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace iv
