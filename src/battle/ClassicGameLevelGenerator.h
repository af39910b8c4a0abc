// ClassicGameLevelGenerator: builds the battlefield of a level from its classic level text (a
// built-in map or the player's own) under an object named "Map", and hands over the roster.
#pragma once

#include <string>
#include <vector>

#include "game/IronvaleOnline.h"
#include "platform/core/Vec.h"

namespace iv {

class ClassicLevelText;

class ClassicGameLevelGenerator : public IronvaleOnline {
public:
    Vec2 offset{-13.5f, -0.5f};
    std::vector<std::string> levels;  // built-in map texts at 1 ... 35; 0 unused
    std::string grayBlock;
    std::string brick;
    std::string armor;
    std::string grass;
    std::string water;
    std::string iceWater;
    std::string ice;
    // Whole-unit points where tanks appear (a scene value, in the world): the 2 x 2 cells around
    // each get no wall or water, so no map can put a tank inside a wall, where the physics would
    // squeeze it out of the field.
    std::vector<Vec2> spawnSpots;

    void Awake() override;  // builds the level of the game state
    void MakeLevel(int levelNumber);
    // The level's rows (user level or built-in map); sets the enemy roster on the way.
    ClassicLevelText GetLevel(int levelNumber);
    void ConstructLevel(const ClassicLevelText& level, bool inversion);

    // Whether a tile of this kind at map column x, row `row` would stand on a spawn spot.
    bool OnSpawnSpot(int x, int row, int tile) const;

private:
    const std::string& TemplateFor(int tile) const;
    // The map being built, for the one line that reports its faults.
    std::string levelName = "the map";
    std::vector<std::string> rosterProblems;
};

}  // namespace iv
