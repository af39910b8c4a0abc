/*
 * Turns a level number into tile objects on the battlefield. The number goes from the run state
 * through MakeLevel, which also decides on mirroring, to GetLevel, which picks and parses a text,
 * and ConstructLevel then instantiates the tiles under one parent. GetLevel has to come before
 * ConstructLevel: it leaves behind the level name and the roster problems that the warning line is
 * built from, and it stores the enemy types for the battle.
 */
#include "battle/ClassicGameLevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/ClassicGame.h"
#include "battle/ClassicLevelText.h"
#include "game/AppModule.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

void ClassicGameLevelGenerator::Awake() {
    // Its own creation step: the modules took their slots in their own.
    MakeLevel(Run().currentLevelNumber);
}

void ClassicGameLevelGenerator::MakeLevel(int levelNumber) {
    // Only 0 is replaced here; a negative number passes through, and MapNumberForLevel takes it to
    // map 1.
    int n = levelNumber == 0 ? 1 : levelNumber;
    ConstructLevel(GetLevel(n), n >= ClassicLevelText::kMirrorFromLevel);
}

ClassicLevelText ClassicGameLevelGenerator::GetLevel(int levelNumber) {
    ClassicGame::SetStageForCurrentLevelNumber(Run());
    // Levels past 210 keep cycling through the 35 maps instead of reading past the list.
    const size_t position = static_cast<size_t>(ClassicLevelText::MapNumberForLevel(levelNumber));
    // A named empty string lets the reference below bind to either choice without copying a map
    // text.
    const std::string empty;
    const std::string& text = position < levels.size() ? levels[position] : empty;
    if (text.empty()) logging::Writef(LogLevel::Warn, "built-in map %zu is missing", position);
    ClassicLevelText builtIn = ClassicLevelText::ParseBuiltIn(text);
    // Set before the user level branch, because ParseUserLevel leaves its roster empty and the
    // battle still needs enemy types.
    Battle().typesNPCForThisLevel = builtIn.Types();
    levelName = "built-in map " + std::to_string(position);
    // Without this, a second call would report the roster problems of the level before it.
    rosterProblems.clear();

    // The prefixes tested below are the openings of the roster messages in
    // ClassicLevelText::Problems(); rewording them there would silently drop them here.
    if (sApp && Run().constructedLevel > 0) {
        // The roster still comes from the built-in map: its faults are this battle's too.
        for (const std::string& p : builtIn.Problems())
            if (p.rfind("roster", 0) == 0 || p.rfind("the roster", 0) == 0) rosterProblems.push_back(p);
        // The right side still reads the built-in name, giving for example "user level 3 (roster
        // of built-in map 5)".
        levelName = "user level " + std::to_string(Run().constructedLevel) + " (roster of " + levelName + ")";
        KeyValueStore* store = StoreSystem::Of(engine());
        // With no store the text is empty, so the level gets no rows and ends as a reported empty
        // field.
        std::string stored = store ? store->GetString("UserLevel" + std::to_string(Run().constructedLevel), "") : "";
        return ClassicLevelText::ParseUserLevel(stored);
    }
    return builtIn;
}

// Returns a reference, so the fallback is static and outlives the call. ConstructLevel takes an
// empty name as "build nothing".
const std::string& ClassicGameLevelGenerator::TemplateFor(int tile) const {
    static const std::string none;
    switch (static_cast<ClassicTile>(tile)) {
        case ClassicTile::GrayBlock: return grayBlock;
        case ClassicTile::Brick: return brick;
        case ClassicTile::Armor: return armor;
        case ClassicTile::Grass: return grass;
        case ClassicTile::Ice: return ice;
        case ClassicTile::IceWater: return iceWater;
        case ClassicTile::Water: return water;
        case ClassicTile::None: break;
    }
    return none;
}

bool ClassicGameLevelGenerator::OnSpawnSpot(int x, int row, int tile) const {
    const auto t = static_cast<ClassicTile>(tile);
    if (t == ClassicTile::Grass || t == ClassicTile::Ice || t == ClassicTile::None) return false;  // tanks cross these
    // The tile's centre in the world, which must match where ConstructLevel finally puts it. With
    // the default offset, column 1 of row 1 is at (-12.5, -0.5). For a spot at (-12, -1), columns
    // 1 and 2 of rows 1 and 2 are half a unit away on both axes and count; column 3 is 1.5 away
    // and does not.
    const float cx = offset.x + static_cast<float>(x), cy = offset.y - static_cast<float>(row - 1);
    for (const Vec2& s : spawnSpots)
        if (std::fabs(cx - s.x) < 1 && std::fabs(cy - s.y) < 1) return true;
    return false;
}

void ClassicGameLevelGenerator::ConstructLevel(const ClassicLevelText& level, bool inversion) {
    GameObject& map = engine().CreateObject("Map");
    std::vector<std::string> problems = rosterProblems;
    for (std::string& p : level.Problems()) problems.push_back(std::move(p));
    const std::vector<ClassicLevelText::Placement> placements = level.Placements(inversion);
    // Checks the final, already mirrored columns, and one tile outside rejects the whole map.
    // Cells that place nothing are not in the list, so surplus blank cells do no harm.
    const bool fits = std::all_of(placements.begin(), placements.end(), [](const ClassicLevelText::Placement& p) {
        return p.x >= 1 && p.x <= ClassicLevelText::kFieldSize && p.row >= 1 && p.row <= ClassicLevelText::kFieldSize;
    });
    int cleared = 0;
    // Counted ahead of building so that the warning can give the number; the building loop repeats
    // the same test to skip these tiles.
    if (fits)
        for (const auto& p : placements) cleared += OnSpawnSpot(p.x, p.row, static_cast<int>(p.tile)) ? 1 : 0;
    if (!fits) problems.push_back("it is larger than the 26 x 26 field, so the field stays empty");
    if (cleared > 0) problems.push_back(std::to_string(cleared) + " tiles on spawn spots are left out");
    if (!problems.empty()) {
        // One line, however broken: the game goes on with what the map gives.
        std::string line = levelName + ":";
        // Seven problems, for example, give the first four and "and 3 more".
        const size_t shown = std::min<size_t>(problems.size(), 4);
        for (size_t i = 0; i < shown; ++i) line += (i ? "; " : " ") + problems[i];
        if (problems.size() > shown) line += "; and " + std::to_string(problems.size() - shown) + " more";
        logging::Writef(LogLevel::Warn, "%s", line.c_str());
    }
    if (!fits) {
        map.SetPosition({offset.x, offset.y, 0});
        return;
    }
    for (const auto& p : placements) {
        const std::string& name = TemplateFor(static_cast<int>(p.tile));
        if (name.empty() || OnSpawnSpot(p.x, p.row, static_cast<int>(p.tile))) continue;
        GameObject* tile = engine().Instantiate(name, {static_cast<float>(p.x), static_cast<float>(p.y), p.z});
        if (tile) tile->SetParent(&map, true);
    }
    // Moved only once the tiles are attached, so that they shift along from grid coordinates:
    // column 1 of row 1, created at (1, 0), ends at (-12.5, -0.5) with the default offset.
    map.SetPosition({offset.x, offset.y, 0});
}

}  // namespace iv
