// Parsing and reading of the classic level text; see ClassicLevelText.h for the rules.
#include "battle/ClassicLevelText.h"

#include <algorithm>

#include "platform/core/TextSplit.h"

namespace iv {
namespace {

// Every part becomes a cell, even an empty one, since a cell's position is its column: in "1,,3"
// the 3 stays in column 3.
std::vector<ClassicLevelText::Cell> ParseRow(std::string_view row) {
    std::vector<ClassicLevelText::Cell> cells;
    for (std::string_view part : Split(row, ',')) {
        std::string_view code = Trim(part);
        // The text is kept beside the tile because "-" and an unknown code both become None, and
        // Problems() has to tell them apart.
        cells.push_back({std::string(code), ClassicLevelText::TileForCode(code)});
    }
    return cells;
}

// Shows invisible characters, so "4\r" in a message does not read as "4".
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

ClassicLevelText ClassicLevelText::ParseBuiltIn(std::string_view text) {
    ClassicLevelText level;
    level.form = Form::BuiltIn;
    // Trimming first keeps a final line feed from adding a row. The front() below needs at least
    // one part from Split, also for the empty text GetLevel passes when a map is missing.
    std::vector<std::string_view> lines = Split(Trim(text), '\n');
    // Entries are copied, so the level does not depend on the caller's text. Unlike cells they are
    // not trimmed: a last entry "4\r" stays as it is and EnemyType() rejects it.
    for (std::string_view entry : Split(lines.front(), ',')) level.roster.emplace_back(entry);
    for (size_t i = 1; i < lines.size(); ++i) level.rows.push_back(ParseRow(lines[i]));
    return level;
}

ClassicLevelText ClassicLevelText::ParseUserLevel(std::string_view text) {
    ClassicLevelText level;
    level.form = Form::UserLevel;
    // "d1,2,d3,4," splits into an empty part, "1,2," and "3,4,", which is why the rows start at
    // index 1.
    std::vector<std::string_view> parts = Split(Trim(text), 'd');
    for (size_t i = 1; i < parts.size(); ++i) level.rows.push_back(ParseRow(parts[i]));
    return level;
}

std::string ClassicLevelText::FormatUserLevel(const std::vector<std::vector<ClassicTile>>& grid) {
    std::string text;
    // One "d" and 26 pairs of code and comma make 53 characters a row, 1378 in all.
    text.reserve(static_cast<size_t>(kFieldSize) * (2 * kFieldSize + 1));
    for (size_t row = 0; row < static_cast<size_t>(kFieldSize); ++row) {
        text += 'd';
        for (size_t column = 0; column < static_cast<size_t>(kFieldSize); ++column) {
            const ClassicTile tile =
                row < grid.size() && column < grid[row].size() ? grid[row][column] : ClassicTile::None;
            if (tile == ClassicTile::None)
                text += '-';
            else
                text += std::to_string(static_cast<int>(tile));
            // The comma after the last cell makes ParseRow read a 27th, empty cell, which
            // Problems() tolerates.
            text += ',';
        }
    }
    return text;
}

ClassicTile ClassicLevelText::TileAt(int x, int row, bool inversion) const {
    if (row < 1 || row > static_cast<int>(rows.size())) return ClassicTile::None;
    const std::vector<Cell>& cells = rows[row - 1];
    // x is a field column, so a mirrored lookup of x = 1 reads text column 26. Mirroring twice
    // gives the same column back, which keeps this in agreement with Placements().
    int column = inversion ? MirroredColumn(x) : x;
    if (column < 1 || column > static_cast<int>(cells.size())) return ClassicTile::None;
    return cells[column - 1].tile;
}

std::vector<ClassicLevelText::Placement> ClassicLevelText::Placements(bool inversion) const {
    std::vector<Placement> placements;
    for (size_t i = 0; i < rows.size(); ++i) {
        int row = static_cast<int>(i) + 1;
        for (size_t j = 0; j < rows[i].size(); ++j) {
            ClassicTile tile = rows[i][j].tile;
            if (tile == ClassicTile::None) continue;
            int column = static_cast<int>(j) + 1;
            // No limit is applied here: text column 27 of a mirrored level lands at x = 0, and it
            // is ConstructLevel that refuses such a map.
            int x = inversion ? MirroredColumn(column) : column;
            // Rows count downwards while y grows upwards: row 1 is at y = 0, row 26 at y = -25.
            placements.push_back({x, row, -(row - 1), TileDepth(tile), tile});
        }
    }
    return placements;
}

std::vector<std::string> ClassicLevelText::Problems() const {
    std::vector<std::string> problems;
    if (form == Form::BuiltIn) {
        // Only a short roster is reported. Entries past the 20th are no problem in number, but the
        // loop below still checks their text.
        if (roster.size() < kRosterSize) {
            problems.push_back("the roster has " + std::to_string(roster.size()) + " entries, a level needs " +
                               std::to_string(kRosterSize));
        }
        for (size_t k = 0; k < roster.size(); ++k) {
            if (EnemyType(roster[k]) == 0) {
                problems.push_back("roster entry " + std::to_string(k + 1) + " is " + Quoted(roster[k]) +
                                   ", not an enemy type 1 ... 4");
            }
        }
    }
    if (rows.size() != kFieldSize) {
        problems.push_back("the map has " + std::to_string(rows.size()) + " rows, not " + std::to_string(kFieldSize));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<Cell>& cells = rows[i];
        std::string where = "row " + std::to_string(i + 1);
        size_t length = cells.size();
        // Forgives the empty cell after a row's closing comma, as FormatUserLevel writes it; a
        // 27th cell with text in it is still reported.
        if (length == kFieldSize + 1 && cells.back().code.empty()) length = kFieldSize;
        if (length != kFieldSize) {
            problems.push_back(where + " has " + std::to_string(length) + " cells, not " + std::to_string(kFieldSize));
        }
        for (size_t j = 0; j < cells.size(); ++j) {
            const Cell& cell = cells[j];
            if (cell.tile == ClassicTile::None && !cell.code.empty() && cell.code != "-") {
                problems.push_back(where + " column " + std::to_string(j + 1) + " holds " + Quoted(cell.code) +
                                   ", which is no cell code");
            }
        }
    }
    return problems;
}

ClassicTile ClassicLevelText::TileForCode(std::string_view code) {
    // The size test comes first so that empty text is never indexed; "0", "8" and "12" all give
    // None.
    if (code.size() != 1 || code[0] < '1' || code[0] > '7') return ClassicTile::None;
    // Relies on the enum values being the digits of the text, so renumbering ClassicTile would
    // change what existing maps and stored levels mean.
    return static_cast<ClassicTile>(code[0] - '0');
}

float ClassicLevelText::TileDepth(ClassicTile tile) {
    switch (tile) {
        case ClassicTile::Grass: return -1.0f;
        case ClassicTile::Ice: return 1.0f;
        default: return 0.0f;
    }
}

std::vector<iv::EnemyType> ClassicLevelText::Types() const {
    std::vector<iv::EnemyType> types;
    types.reserve(roster.size());
    for (const std::string& entry : roster) {
        const iv::EnemyType* type = TypeOfCode(entry);
        // A bad entry is replaced, not skipped, so the types after it keep their place in the
        // birth order.
        types.push_back(type ? *type : iv::EnemyType::Basic);
    }
    return types;
}

int ClassicLevelText::EnemyType(std::string_view entry) {
    if (entry.size() != 1 || entry[0] < '1' || entry[0] > '4') return 0;
    return entry[0] - '0';
}

int ClassicLevelText::StageForLevel(int levelNumber) {
    if (levelNumber <= kMapCount) return 1;
    // Level 36 gives 35 / 35 + 1 = 2 and level 176 gives 175 / 35 + 1 = 6; level 211 would give 7
    // and is held at 6.
    return std::min(6, (levelNumber - 1) / kMapCount + 1);
}

int ClassicLevelText::MapNumberForLevel(int levelNumber) {
    // Past level 210 the stage stays 6, and counting from it would run off the 35 maps.
    int n = std::max(levelNumber, 1);
    // Counting from 0 inside the remainder keeps the result in 1 ... 35: level 35 gives 35, while
    // 36 and 211 give 1.
    return (n - 1) % kMapCount + 1;
}

// 176 is 5 * 35 + 1, the first level of stage 6. MakeLevel makes this comparison itself, so a
// change to the rule has to be made in both places.
bool ClassicLevelText::IsMirroredLevel(int levelNumber) { return levelNumber >= kMirrorFromLevel; }

}  // namespace iv
