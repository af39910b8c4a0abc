// The object templates of the enemy forces: the enemy tank, its four bullets and the flying
// score labels (100 ... 400 for the four enemy types, 500 for a taken bonus).
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/AnimatorController.h"

namespace iv::scenes {

inline constexpr const char* kEnemyTankTemplate = "NPC";

void RegisterEnemyTemplates(Engine& engine);

// The enemy tank's state machine: "intTankState" 0 is the spawn star; every value the tank
// writes (armour, blink, type, idle or moving direction) maps to its picture.
std::shared_ptr<const AnimatorController> EnemyTankAnimation(Engine& engine);

}  // namespace iv::scenes
