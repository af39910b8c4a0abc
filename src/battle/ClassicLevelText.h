// The classic level text of a battle map, both forms, parsed into roster and cell rows; engine-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/EnemyTypes.h"

namespace iv {

// What a map cell builds. The value of each tile is its cell code.
enum class ClassicTile {
    None = 0,  // any text outside the code table ("-", "", "x", ...): places nothing
    GrayBlock = 1,
    Brick = 2,
    Armor = 3,
    Grass = 4,
    Ice = 5,
    IceWater = 6,
    Water = 7,
};

// A parsed level. Parsing never fails: it reads what it can exactly as the map builder does, and
// Problems() says in words where the text departs from a well-formed level.
class ClassicLevelText {
public:
    enum class Form {
        BuiltIn,    // roster line, then one row per line feed
        UserLevel,  // "d" before every row, no roster (the stored "UserLevel" + n value)
    };

    // One cell of a row, as written.
    struct Cell {
        std::string code;  // the cell text with surrounding white space removed
        ClassicTile tile = ClassicTile::None;
    };

    // One tile to build: the map object's local position is (x, y, z), y = -(row - 1).
    struct Placement {
        int x = 0;    // column where the tile is built: k, or 27 - k in a mirrored level
        int row = 0;  // map row, 1 = top
        int y = 0;
        float z = 0;  // ClassicLevelText::TileDepth(tile)
        ClassicTile tile = ClassicTile::None;
    };

    static constexpr int kFieldSize = 26;   // rows and columns of a well-formed map
    static constexpr int kRosterSize = 20;  // enemies per level; later roster entries are unused
    static constexpr int kMapCount = 35;    // built-in maps, numbered 1 ... 35
    static constexpr int kMirrorFromLevel = 176;

    // The text of a built-in map: surrounding white space of the whole text is ignored, line 1
    // split at commas is the roster (entries kept as written, a carriage return included), every
    // further line is a row split at commas.
    static ClassicLevelText ParseBuiltIn(std::string_view text);
    // A stored user level: the text, trimmed, split at "d"; the first part is ignored whatever it
    // holds, each later part is a row. The roster stays empty: a user level takes the roster of
    // the built-in level it is started with.
    static ClassicLevelText ParseUserLevel(std::string_view text);

    Form form = Form::BuiltIn;
    std::vector<std::string> roster;      // enemy types in birth order: "1" ... "4"
    std::vector<std::vector<Cell>> rows;  // rows[i - 1][k - 1] is column k of map row i

    // The tile built at field column x (1 ... 26) of map row `row` (1 ... 26), mirrored or not.
    // None outside the rows and cells the text holds.
    ClassicTile TileAt(int x, int row, bool inversion = false) const;
    // Every tile the map builds, row by row and cell by cell in text order. Every cell counts
    // towards the column, so a cell with blanks or no text keeps the columns after it in place.
    std::vector<Placement> Placements(bool inversion) const;
    // Departures from a well-formed level, one sentence each, empty when there are none: a roster
    // shorter than 20 or with an entry that names no enemy type, a row count or row length other
    // than 26 (a single trailing empty cell is allowed), a cell text that is not a code or "-".
    std::vector<std::string> Problems() const;

    // The user-level text of a 26 x 26 field: "d" before each row, each cell its code and a comma
    // ("-" for no tile). grid[row - 1][column - 1]; cells outside the grid given are "-".
    static std::string FormatUserLevel(const std::vector<std::vector<ClassicTile>>& grid);

    // The tile of a trimmed cell text; None for anything outside the code table.
    static ClassicTile TileForCode(std::string_view code);
    // Depth of a tile: grass in front of tanks (-1), ice behind them (1), the rest level (0).
    static float TileDepth(ClassicTile tile);
    // Enemy type 1 ... 4 of a roster entry, 0 when the entry is not exactly "1" ... "4".
    static int EnemyType(std::string_view entry);
    // The roster as types; an entry that names none is the basic tank, as the spawner would
    // rather send one than a tank of no type.
    std::vector<iv::EnemyType> Types() const;

    // Stage 1 ... 6 of a level number: 35 levels a stage, everything up to 35 (0 and below too)
    // stage 1, everything from 176 on stage 6.
    static int StageForLevel(int levelNumber);
    // Built-in map 1 ... 35 that a level plays: levels 1 ... 35, 36 ... 70, ... each run through the
    // 35 maps; level 0 and below play map 1, and the count keeps cycling past level 210.
    static int MapNumberForLevel(int levelNumber);
    // Levels from 176 on show their map mirrored left to right.
    static bool IsMirroredLevel(int levelNumber);
    // Where column k is built in a mirrored level.
    static int MirroredColumn(int column) { return kFieldSize + 1 - column; }
};

}  // namespace iv
