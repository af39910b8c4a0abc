// The templates of the level tools: the markers of the level CSV (eagle base, spawn points, flag,
// portal, tank) and the one tile the battle names differently. The other tiles are the battle's.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

struct LevelToolTemplates {
    static constexpr const char* kGerb = "Gerb";
    static constexpr const char* kEnemySpawn = "SpawnPointRed";
    static constexpr const char* kPlayerSpawn = "SpawnPointBlue";
    static constexpr const char* kFlag = "Flag";
    static constexpr const char* kPortal = "Portal";
    static constexpr const char* kTank = "Tank";
    static constexpr const char* kWaterIce = "Block_Water_ice";
};

void RegisterLevelToolTemplates(Engine& engine);

// Fills the template fields of a level maker or editor: the battle's tiles and the markers above.
template <class Tool>
void UseLevelToolTemplates(Tool& tool) {
    tool.objGerb = LevelToolTemplates::kGerb;
    tool.objPlayer = LevelToolTemplates::kPlayerSpawn;
    tool.objNPC = LevelToolTemplates::kEnemySpawn;
    tool.objFlag = LevelToolTemplates::kFlag;
    tool.objPortal = LevelToolTemplates::kPortal;
    tool.objGrayBlock = "Block_Gray";
    tool.objBrick = "Block_Brick";
    tool.objArmor = "Block_Armor";
    tool.objGrass = "Block_Grass";
    tool.objWater = "Block_Water";
    tool.objWaterIce = LevelToolTemplates::kWaterIce;
    tool.objIce = "Block_Ice";
}

}  // namespace iv::scenes
