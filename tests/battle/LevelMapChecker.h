// The rules every built-in battle map must keep, checked on a parsed map and reported in words.
#pragma once

#include <string>
#include <vector>

#include "battle/ClassicLevelText.h"

namespace iv {

class LevelMapChecker {
public:
    // A 2 x 2 area of the field by its top-left cell (column, row from 1), as the battle scene
    // places the eagle, the player's spawn point and the three enemy spawn points.
    struct Area {
        int column = 0;
        int row = 0;
    };
    static constexpr Area kEagle{13, 25};
    static constexpr Area kPlayerSpawn{9, 25};
    static constexpr Area kEnemySpawns[3] = {{1, 1}, {13, 1}, {25, 1}};

    // The broken rules of one map, one sentence each ("enemy spawn 3 cannot reach the eagle"),
    // empty when the map keeps them all. Difficulty is judged across maps: see CheckDifficulty.
    static std::vector<std::string> CheckMap(const ClassicLevelText& level);
    // Points of the first 20 enemies of the roster (100 per type number: 100 ... 400).
    static int RosterScore(const ClassicLevelText& level);
    // Maps in level order by name and roster score; every map must be strictly harder than the one
    // `window` levels before it, so a breather is allowed but no lasting slide.
    static std::vector<std::string> CheckDifficulty(const std::vector<std::string>& names,
                                                    const std::vector<int>& scores, int window);
    // Whether a tank body may stand on a cell for the connectivity rule: brick counts as passable
    // (it can be shot away), grass and ice are; water, ice water, armour and gray blocks are not.
    static bool Passable(ClassicTile tile);
    // Whether a 2 x 2 tank can drive from one area to another through passable cells.
    static bool Connected(const ClassicLevelText& level, Area from, Area to);
};

}  // namespace iv
