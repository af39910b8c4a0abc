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

    void Awake() override;  // builds the level of the game state
    void MakeLevel(int levelNumber);
    // The level's rows (user level or built-in map); sets the enemy roster on the way.
    ClassicLevelText GetLevel(int levelNumber);
    void ConstructLevel(const ClassicLevelText& level, bool inversion);

private:
    const std::string& TemplateFor(int tile) const;
};

}  // namespace iv
