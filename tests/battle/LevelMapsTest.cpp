// Every built-in map keeps the battle's map rules; broken fixtures show the checker catches each rule.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "battle/ClassicLevelText.h"
#include "battle/LevelMapChecker.h"

namespace iv {
namespace {

// Puts the shipped maps through the rule checker, then proves the checker itself on a small
// generated map that is broken in one way at a time. Files and generated maps take the same path:
// text goes through the built-in parser, and the parsed level goes to the checker. A fixture
// therefore tests the parser's complaints as well as the map rules. Sentences are gathered and
// joined into one message, so a single run shows what is wrong with all the maps.
std::string MapName(int number) { return (number < 10 ? "0" : "") + std::to_string(number) + ".txt"; }

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(LevelMaps, EveryBuiltInMapKeepsTheRules) {
    std::vector<std::string> broken;
    std::vector<std::string> names;
    std::vector<int> scores;
    // Problems are collected rather than asserted one by one, so a bad map does not hide those
    // after it.
    for (int number = 1; number <= ClassicLevelText::kMapCount; ++number) {
        std::string name = MapName(number);
        // Binary mode keeps line endings as they are in the file. In text mode Windows would drop
        // carriage returns before the parser could object to them.
        std::ifstream file(std::string(IRONVALE_SOURCE_ASSETS) + "/levels/" + name, std::ios::binary);
        if (!file) {
            broken.push_back(name + ": missing");
            // Skips both the name and the score, so the two lists stay in step. The count below
            // then fails as well.
            continue;
        }
        std::stringstream text;
        text << file.rdbuf();
        ClassicLevelText level = ClassicLevelText::ParseBuiltIn(text.str());
        for (const std::string& problem : LevelMapChecker::CheckMap(level)) broken.push_back(name + ": " + problem);
        names.push_back(name);
        scores.push_back(LevelMapChecker::RosterScore(level));
    }
    // With a window of 5, map 6 must beat map 1, map 7 must beat map 2, and so on; neighbours may
    // go down.
    for (const std::string& problem : LevelMapChecker::CheckDifficulty(names, scores, 5)) broken.push_back(problem);
    EXPECT_TRUE(broken.empty()) << Join(broken);
    // Must stop the test here, since front() and back() below are undefined on an empty list.
    ASSERT_EQ(scores.size(), 35u);
    // The last stretch is clearly harder than the first, not only never easier.
    EXPECT_GE(scores.back(), scores.front() + 2500);
}

// A small map that keeps every rule, drawn one character a cell:
// . empty, B brick, A armour, G grass, I ice, W water, X gray block.
struct Fixture {
    // Entries are kept as text, so a case can also write ones that are not valid, such as "1\r".
    std::vector<std::string> roster = std::vector<std::string>(20, "1");
    std::vector<std::string> grid = std::vector<std::string>(26, std::string(26, '.'));

    // Builds the eight bricks of the shovel ring: four in row 24, then columns 12 and 15 in rows
    // 25 and 26. The eagle's own cells, columns 13 and 14, stay empty as the rules demand.
    Fixture() {
        for (int column : {12, 13, 14, 15}) Set(column, 24, 'B');
        for (int row : {25, 26}) Set(12, row, 'B'), Set(15, row, 'B');
    }
    // Takes columns and rows from 1, as the checker's sentences name them, and does no range
    // check. A case that removes a row or a cell must not set it afterwards.
    void Set(int column, int row, char tile) { grid[row - 1][column - 1] = tile; }
    // Both ends are included, so 1 to 26 fills a whole row.
    void Row(int row, int from, int to, char tile) {
        for (int column = from; column <= to; ++column) Set(column, row, tile);
    }
    // Writes the roster on the first line and each grid row on a line of its own, with commas
    // between entries and no newline at the end. A row starting ".B" becomes "-,2".
    std::string Text() const {
        // The position of a character here picks its code in the list below, so both must keep the
        // same order and length. A character missing here would index past the codes.
        static const std::string kLegend = ".BAGIWX";
        static const char* kCodes[] = {"-", "2", "3", "4", "5", "7", "1"};
        std::string text;
        for (size_t k = 0; k < roster.size(); ++k) text += (k ? "," : "") + roster[k];
        for (const std::string& line : grid) {
            text += "\n";
            for (size_t k = 0; k < line.size(); ++k) text += std::string(k ? "," : "") + kCodes[kLegend.find(line[k])];
        }
        return text;
    }
};

// One way to spoil the good map, and the sentence that must come of it. The function changes the
// fixture before it is written out as text, so it can damage the format as well as the tiles.
struct BrokenCase {
    const char* name;
    std::function<void(Fixture&)> breakIt;
    std::string expected;  // a sentence the checker must report; empty: the map is still fine
};

TEST(LevelMaps, CheckerNamesTheRuleABrokenMapBreaks) {
    const std::vector<BrokenCase> cases = {
        {"short roster", [](Fixture& f) { f.roster.pop_back(); }, "the roster has 19 entries, a level needs 20"},
        {"unknown enemy type", [](Fixture& f) { f.roster[2] = "5"; }, "roster entry 3 is \"5\""},
        {"carriage return on the roster line", [](Fixture& f) { f.roster.back() = "1\r"; },
         "roster entry 20 is \"1\\r\""},
        {"missing row", [](Fixture& f) { f.grid.pop_back(); }, "the map has 25 rows, not 26"},
        {"short row", [](Fixture& f) { f.grid[6].pop_back(); }, "row 7 has 25 cells, not 26"},
        {"brick in enemy spawn 1", [](Fixture& f) { f.Set(2, 2, 'B'); }, "enemy spawn 1 is not clear"},
        {"grass on enemy spawn 2", [](Fixture& f) { f.Set(13, 1, 'G'); }, "enemy spawn 2 is not clear"},
        {"ice in enemy spawn 3", [](Fixture& f) { f.Set(26, 2, 'I'); }, "enemy spawn 3 is not clear"},
        {"grass on the player spawn", [](Fixture& f) { f.Set(10, 26, 'G'); }, "the player spawn is not clear"},
        {"brick on the eagle", [](Fixture& f) { f.Set(14, 25, 'B'); }, "the eagle's cells are not clear"},
        {"armour in the ring", [](Fixture& f) { f.Set(15, 25, 'A'); },
         "shovel ring cell column 15 row 25 is not brick"},
        {"gap in the ring", [](Fixture& f) { f.Set(12, 24, '.'); }, "shovel ring cell column 12 row 24 is not brick"},
        {"spawn 3 walled in by water",
         [](Fixture& f) {
             // Leaves the spawn's own cells, columns 25 and 26 in rows 1 and 2, empty. Only the
             // way out is closed, by water below and to the left, so the spawn still counts as
             // clear.
             f.Row(3, 23, 26, 'W');
             f.Set(23, 1, 'W'), f.Set(23, 2, 'W');
         },
         "enemy spawn 3 cannot reach the eagle"},
        {"armour round the eagle's ring",
         [](Fixture& f) {
             // The brick ring is passable, so the armour has to stand one cell outside it, down to
             // the field's last row.
             f.Row(23, 11, 16, 'A');
             for (int row : {24, 25, 26}) f.Set(11, row, 'A'), f.Set(16, row, 'A');
         },
         "enemy spawn 2 cannot reach the eagle"},
        {"a one-cell gap is too narrow for a tank",
         [](Fixture& f) {
             f.Row(13, 1, 26, 'W');
             // A tank passing column 7 also needs column 6 or 8, and both are still water in this
             // row.
             f.Set(7, 13, '.');
         },
         "enemy spawn 1 cannot reach the eagle"},
        {"a two-cell gap lets tanks through",
         [](Fixture& f) {
             f.Row(13, 1, 26, 'W');
             // Columns 7 and 8 together are exactly one tank wide, so a single crossing is enough
             // for all three spawns and the player.
             f.Set(7, 13, '.'), f.Set(8, 13, '.');
         },
         ""},
        {"a wall of brick still counts as a way through", [](Fixture& f) { f.Row(13, 1, 26, 'B'); }, ""},
        {"grass and ice do not stop tanks", [](Fixture& f) { f.Row(12, 1, 26, 'G'), f.Row(13, 1, 26, 'I'); }, ""},
        {"gray blocks stop tanks", [](Fixture& f) { f.Row(20, 1, 26, 'X'); }, "enemy spawn 3 cannot reach the eagle"},
        {"player spawn boxed in by armour",
         [](Fixture& f) {
             // Closes in columns 9 and 10 without touching the spawn's cells or the shovel ring,
             // which starts at column 12. The enemies can still reach the eagle.
             f.Row(24, 8, 11, 'A');
             f.Set(8, 25, 'A'), f.Set(8, 26, 'A'), f.Set(11, 25, 'A'), f.Set(11, 26, 'A');
         },
         "the player spawn is boxed in"},
    };
    for (const BrokenCase& c : cases) {
        // Each case starts from a fresh map, so the damage does not add up.
        Fixture fixture;
        c.breakIt(fixture);
        std::vector<std::string> broken = LevelMapChecker::CheckMap(ClassicLevelText::ParseBuiltIn(fixture.Text()));
        std::string all = Join(broken);
        if (c.expected.empty()) {
            EXPECT_TRUE(broken.empty()) << c.name << ":\n" << all;
        } else {
            // Looks for the sentence among all those reported, because one change may break
            // several rules: a row of gray blocks cuts off all three enemy spawns.
            EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << ": got\n" << all;
        }
    }
    // The untouched fixture must have no problems, or the cases above might pass on a fault it
    // already had.
    EXPECT_TRUE(LevelMapChecker::CheckMap(ClassicLevelText::ParseBuiltIn(Fixture().Text())).empty());
}

TEST(LevelMaps, DifficultyMustRiseOverEachRunOfLevels) {
    Fixture easy, hard;
    hard.roster = {"4", "4", "3", "3", "2", "2", "1", "1", "1", "1", "1",
                   "1", "1", "1", "1", "1", "1", "1", "1", "1", "4", "4"};  // entries past the twentieth are never
                                                                            // born, so they do not count
    EXPECT_EQ(LevelMapChecker::RosterScore(ClassicLevelText::ParseBuiltIn(easy.Text())), 2000);
    // Two each of types 4, 3 and 2 give 1800, and the fourteen ones after them 1400, together
    // 3200. Counting the two extra fours as well would give 4000.
    EXPECT_EQ(LevelMapChecker::RosterScore(ClassicLevelText::ParseBuiltIn(hard.Text())), 3200);

    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    // Third beats first, fourth beats second and fifth beats third, though the third is 500 below
    // the second.
    EXPECT_TRUE(LevelMapChecker::CheckDifficulty(names, {2000, 2600, 2100, 2700, 2200}, 2).empty())
        << "a breather next to a harder level is fine";
    std::vector<std::string> broken = LevelMapChecker::CheckDifficulty(names, {2000, 2600, 2100, 2600, 2900}, 2);
    // Only the fourth map fails, with 2600 against 2600, which shows that a tie is not enough. The
    // size is asserted first because the next line reads the entry.
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0], "d: roster score 2600 is not above 2600 of b");
}

}  // namespace
}  // namespace iv
