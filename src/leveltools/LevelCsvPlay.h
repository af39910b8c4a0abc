// A map of the desktop editor played in battle. The editor's cells x 1 ... 26, y -1 ... -26 are
// the battlefield; they become the user-level form of the classic level text (tile codes 1 ... 7),
// stored as "UserLevel1" and started with level 1's enemies, as the construction editor starts
// the player's own map. The eagle, its brick ring and the spawn points stay where every battle
// has them: tiles over them are dropped, the ring is brick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/ClassicLevelText.h"
#include "platform/core/Engine.h"

namespace iv {

class LevelCsvPlay {
public:
    struct Result {
        std::vector<std::vector<ClassicTile>> grid;  // grid[row - 1][column - 1], 26 x 26
        std::string userLevel;                       // the "UserLevel1" text
        int tilesKept = 0;
        int markerCells = 0;       // G, N, U, F, P: the battle has its own eagle and spawn points
        int reservedTiles = 0;     // tiles over the eagle or a spawn point
        int outsideCells = 0;      // tiles and markers beyond the 26 x 26 field
        int strayCells = 0;        // cells that hold no code
        int ringCellsChanged = 0;  // ring cells that were not brick
        // One line saying what was kept and what was dropped.
        std::string Summary() const;
    };

    static Result Convert(std::string_view csvText);
    // Stores the map as "UserLevel1" and starts its battle; writes the summary line, with the
    // source named, to the log. False (and nothing started) when the store refuses the map.
    static bool Start(Engine& engine, std::string_view csvText, const std::string& source, std::string& summary);

    static constexpr const char* kUserLevelKey = "UserLevel1";
};

}  // namespace iv
