// Rule checks for built-in maps: spawn and eagle areas, the shovel ring, reachability, difficulty.
#include "battle/LevelMapChecker.h"

#include <array>
#include <queue>

namespace iv {
namespace {

// Judges a parsed map against fixed rules and turns each broken one into a sentence, so callers
// can list all problems at once. The map check looks at the parser's own complaints first, then at
// cells that must be empty or brick, and last at driving routes, which a breadth-first search over
// 2 x 2 footprints decides. Difficulty is separate because it compares maps: each map is first
// reduced to a score, and the scores are then compared in level order. Nothing is kept between
// calls.
constexpr int kSize = ClassicLevelText::kFieldSize;
// The eight cells the shovel rebuilds around the eagle: the row above it and the columns beside it.
constexpr std::array<std::array<int, 2>, 8> kShovelRing = {
    {{12, 26}, {12, 25}, {12, 24}, {13, 24}, {14, 24}, {15, 24}, {15, 25}, {15, 26}}};

// Stricter than passable: grass and ice fail here too, although a tank can drive over them. An
// area at (13, 25) covers columns 13 and 14 in rows 25 and 26.
bool AreaClear(const ClassicLevelText& level, LevelMapChecker::Area area) {
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
            if (level.TileAt(area.column + dc, area.row + dr) != ClassicTile::None) return false;
        }
    }
    return true;
}

bool FootprintPassable(const ClassicLevelText& level, int column, int row) {
    // With 26 cells a side the last valid top-left cell is 25, since the footprint also takes the
    // next column and row. Testing this first keeps the loop from asking for cells off the field.
    if (column < 1 || row < 1 || column + 1 > kSize || row + 1 > kSize) return false;
    for (int dr = 0; dr < 2; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
            if (!LevelMapChecker::Passable(level.TileAt(column + dc, row + dr))) return false;
        }
    }
    return true;
}

}  // namespace

// Tiles are passable only when listed, so a new tile type blocks tanks until it is added here.
bool LevelMapChecker::Passable(ClassicTile tile) {
    switch (tile) {
        case ClassicTile::None:
        case ClassicTile::Brick:
        case ClassicTile::Grass:
        case ClassicTile::Ice: return true;
        default: return false;
    }
}

// Breadth-first search over top-left cells. The target is not tested beforehand: if its footprint
// is blocked it never enters the queue, and the search ends with false.
bool LevelMapChecker::Connected(const ClassicLevelText& level, Area from, Area to) {
    // Tanks sit on whole units, so a tank is a 2 x 2 block of cells moving one cell at a time;
    // a step sweeps exactly the union of the two footprints.
    if (!FootprintPassable(level, from.column, from.row)) return false;
    // Cells count from 1, so one extra slot a side lets them index directly; index 0 stays unused.
    std::array<std::array<bool, kSize + 1>, kSize + 1> seen{};
    std::queue<Area> open;
    open.push(from);
    seen[from.column][from.row] = true;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        Area at = open.front();
        open.pop();
        if (at.column == to.column && at.row == to.row) return true;
        for (const auto& step : kSteps) {
            Area next{at.column + step[0], at.row + step[1]};
            if (next.column < 1 || next.row < 1 || next.column >= kSize || next.row >= kSize) continue;
            if (seen[next.column][next.row] || !FootprintPassable(level, next.column, next.row)) continue;
            // Marked when queued, not when taken out, so a cell reached from two sides is queued
            // only once and the search must end.
            seen[next.column][next.row] = true;
            open.push(next);
        }
    }
    return false;
}

std::vector<std::string> LevelMapChecker::CheckMap(const ClassicLevelText& level) {
    std::vector<std::string> broken;
    // A parse problem does not end the check. The rules below still run on a short map, so they
    // rely on TileAt to answer for cells the text lacks.
    for (const std::string& problem : level.Problems()) broken.push_back("does not parse cleanly: " + problem);
    for (int i = 0; i < 3; ++i) {
        if (!AreaClear(level, kEnemySpawns[i]))
            broken.push_back("enemy spawn " + std::to_string(i + 1) + " is not clear");
    }
    if (!AreaClear(level, kPlayerSpawn)) broken.push_back("the player spawn is not clear");
    if (!AreaClear(level, kEagle)) broken.push_back("the eagle's cells are not clear");
    for (const auto& [column, row] : kShovelRing) {
        if (level.TileAt(column, row) != ClassicTile::Brick) {
            broken.push_back("shovel ring cell column " + std::to_string(column) + " row " + std::to_string(row) +
                             " is not brick");
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (!Connected(level, kEnemySpawns[i], kEagle)) {
            broken.push_back("enemy spawn " + std::to_string(i + 1) + " cannot reach the eagle");
        }
    }
    // One target is enough. Each step can also be driven backwards, so a player who reaches spawn
    // 2 reaches whatever spawn 2 can, the eagle included if the loop above found that way.
    if (!Connected(level, kPlayerSpawn, kEnemySpawns[1])) broken.push_back("the player spawn is boxed in");
    return broken;
}

// Twenty enemies of type 1 give 2000 and twenty of type 4 give 8000. A short roster scores only
// the entries it has.
int LevelMapChecker::RosterScore(const ClassicLevelText& level) {
    int score = 0;
    for (size_t k = 0; k < level.roster.size() && k < ClassicLevelText::kRosterSize; ++k) {
        score += 100 * ClassicLevelText::EnemyType(level.roster[k]);
    }
    return score;
}

std::vector<std::string> LevelMapChecker::CheckDifficulty(const std::vector<std::string>& names,
                                                          const std::vector<int>& scores, int window) {
    std::vector<std::string> broken;
    // The first `window` maps have nothing to be compared with and pass. With five maps and a
    // window of 2 the pairs are 3 and 1, 4 and 2, 5 and 3. An equal score counts as broken. Names
    // and scores are read by the same index, so they must line up.
    for (size_t i = window; i < scores.size(); ++i) {
        if (scores[i] <= scores[i - window]) {
            broken.push_back(names[i] + ": roster score " + std::to_string(scores[i]) + " is not above " +
                             std::to_string(scores[i - window]) + " of " + names[i - window]);
        }
    }
    return broken;
}

}  // namespace iv
