// The physics layers of the battle and which of them collide: the one table of the game.
#pragma once

#include "game/Layers.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsLayers.h"

namespace iv::scenes {

// Layer names, in index order (index 0 is "Default"): the game's table (game/Layers.h).
inline constexpr auto& kBattleLayerNames = kLayerNames;

// The names of the layers and the symmetric collision matrix of the battle:
// - tanks are stopped by walls, water, the eagle and each other;
// - a player's bullet skips the player's own layers, an enemy's bullet the enemies' layers, so a
//   shot never hits its own side's tanks; player and enemy bullets stop each other;
// - bullets fly over water and ice, meet grass as a trigger (burning it is the bullet's call) and
//   never touch bonuses or detectors;
// - detectors sense walls, water, tanks and the eagle, nothing else; bonuses meet only tanks;
// - an enemy still in its spawn phase ("NPCSpawn") may overlap other enemies and is not yet a
//   target: walls, water, the eagle and the player's tank stop it, detectors see it, bullets pass.
PhysicsLayers BattleLayers();

// The index of a named layer in the engine's physics world; 0 when there is none.
int LayerIndex(const Engine& engine, const char* name);

}  // namespace iv::scenes
