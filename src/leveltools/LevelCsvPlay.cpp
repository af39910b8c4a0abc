/*
 * Turns a level CSV into a user level for the classic battle and starts it. Start checks the
 * bounds, converts the cells, stores the resulting text under the user level key and only then
 * starts the level. Convert puts each non-empty cell either into the 26 x 26 grid or into one of
 * the drop counters, then forces the brick ring around the eagle. Result carries the counters,
 * from which Summary makes the sentence for the log and the caller.
 */
#include "leveltools/LevelCsvPlay.h"

#include <cstdio>

#include "battle/ClassicGame.h"
#include "game/GameSession.h"
#include "leveltools/LevelCsv.h"
#include "platform/core/Log.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

namespace {
// The reserved blocks, the ring and the wording of Summary are written for a field of 26, so they
// must change together with this size.
constexpr int kField = ClassicLevelText::kFieldSize;

struct Cell {
    int column, row;
};

// Cells (column, row from 1) that the battle scene keeps for itself: the eagle, the three enemy
// spawn points along the top and the player's spawn point left of the eagle, each 2 x 2.
bool IsReserved(int column, int row) {
    // c and r are the block's upper left cell: block(13, 25) covers columns 13 and 14 in rows 25
    // and 26, the eagle's place.
    auto block = [&](int c, int r) { return column >= c && column <= c + 1 && row >= r && row <= r + 1; };
    return block(13, 25) || block(1, 1) || block(13, 1) || block(25, 1) || block(9, 25);
}

// The eight cells of the brick ring around the eagle, which the shovel bonus rebuilds.
constexpr Cell kRing[] = {{12, 26}, {12, 25}, {12, 24}, {13, 24}, {14, 24}, {15, 24}, {15, 25}, {15, 26}};

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }
}  // namespace

// Never fails: whatever cannot be used is counted and left empty.
LevelCsvPlay::Result LevelCsvPlay::Convert(std::string_view csvText) {
    Result r;
    r.grid.assign(kField, std::vector<ClassicTile>(kField, ClassicTile::None));
    const auto lines = LevelCsv::Parse(csvText);
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines[i].size(); ++j) {
            const std::string& code = lines[i][j];
            // An empty cell and "-" both mean no object, so neither counts as dropped.
            if (code.empty() || code == "-") continue;
            const int row = static_cast<int>(i) + 1, column = static_cast<int>(j) + 1;
            const bool inside = row <= kField && column <= kField;
            // The order of the tests decides the counter. A "G" in column 30 counts as outside,
            // not as a marker, while an unknown code counts as a stray wherever it lies. Only a
            // tile inside the field and off the reserved cells reaches the grid, which keeps the
            // indexes within 0 to 25.
            if (LevelCsv::IsMarkerCode(code)) {
                ++(inside ? r.markerCells : r.outsideCells);
            } else if (!LevelCsv::IsTileCode(code)) {
                ++r.strayCells;
            } else if (!inside) {
                ++r.outsideCells;
            } else if (IsReserved(column, row)) {
                ++r.reservedTiles;
            } else {
                r.grid[row - 1][column - 1] = ClassicLevelText::TileForCode(code);
            }
        }
    // Runs after the cells are placed, so the ring wins over the file. Whatever was not brick
    // counts as changed, empty cells included: an empty CSV gives 8 changed cells.
    for (const Cell& c : kRing) {
        ClassicTile& tile = r.grid[c.row - 1][c.column - 1];
        if (tile != ClassicTile::Brick) ++r.ringCellsChanged;
        tile = ClassicTile::Brick;
    }
    // Counted after the ring is set, so its eight bricks are part of the total.
    for (const auto& row : r.grid)
        for (ClassicTile t : row)
            if (t != ClassicTile::None) ++r.tilesKept;
    r.userLevel = ClassicLevelText::FormatUserLevel(r.grid);
    return r;
}

// Names only the counters that are not zero. An empty CSV gives "kept 8 tiles of the 26 x 26
// field, dropped nothing; 8 ring cells around the eagle set to brick".
std::string LevelCsvPlay::Result::Summary() const {
    std::string s = "kept " + Count(tilesKept, "tile", "tiles") + " of the 26 x 26 field";
    std::vector<std::string> dropped;
    if (markerCells)
        dropped.push_back(Count(markerCells, "marker cell", "marker cells") +
                          " (G N U F P: the battle places its own eagle and spawn points)");
    if (reservedTiles) dropped.push_back(Count(reservedTiles, "tile", "tiles") + " over the eagle or a spawn point");
    if (outsideCells) dropped.push_back(Count(outsideCells, "cell", "cells") + " beyond column 26 or line 26");
    if (strayCells) dropped.push_back(Count(strayCells, "cell", "cells") + " with no code");
    if (dropped.empty()) {
        s += ", dropped nothing";
    } else {
        s += ", dropped ";
        for (size_t i = 0; i < dropped.size(); ++i) s += (i ? ", " : "") + dropped[i];
    }
    if (ringCellsChanged)
        s += "; " + Count(ringCellsChanged, "ring cell", "ring cells") + " around the eagle set to brick";
    return s;
}

// Returns true once the level has been started. In each case summary holds one line for the
// caller, either the result or the reason for stopping.
bool LevelCsvPlay::Start(Engine& engine, std::string_view csvText, const std::string& source, std::string& summary) {
    // Must come before Convert, whose parser leaves out cells past the 100 x 100 grid without
    // counting them.
    if (std::string problem = LevelCsv::CheckBounds(csvText); !problem.empty()) {
        summary = problem + "; not played";
        logging::Writef(LogLevel::Error, "play %s: %s", source.c_str(), summary.c_str());
        return false;
    }
    const Result r = Convert(csvText);
    summary = r.Summary();
    KeyValueStore* store = StoreSystem::Of(engine);
    // A missing store and a refused write end the same way: the battle is not started, since its
    // map would not be there under the key.
    if (!store || !store->SetString(kUserLevelKey, r.userLevel)) {
        summary = "cannot store the map as " + std::string(kUserLevelKey);
        logging::Writef(LogLevel::Warn, "play %s: %s", source.c_str(), summary.c_str());
        return false;
    }
    // What the battle leaves out of the player's file is worth a warning; a whole map is news.
    const bool dropped = r.markerCells || r.reservedTiles || r.outsideCells || r.strayCells || r.ringCellsChanged;
    logging::Writef(dropped ? LogLevel::Warn : LogLevel::Info, "play %s: %s", source.c_str(), summary.c_str());
    // Level 0 is the construction editor's direct start: map 1's enemies, the user level's map.
    GameSession::Of(engine).run.constructedLevel = 1;
    ClassicGame::StartLevel(engine, 0);
    return true;
}

}  // namespace iv
