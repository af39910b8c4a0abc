/*
 * Builds the battle's collision matrix from one table of layer pairs and turns layer names into
 * indices for code that creates objects. BattleLayers names the layers, clears the matrix and then
 * switches on the listed pairs; LayerIndex later looks a name up in the engine's physics world.
 */
#include "scenes/BattleLayers.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace iv::scenes {

namespace {
// Every pair not listed here passes through.
const std::vector<std::pair<const char*, std::vector<const char*>>> kCollides = {
    {"Tile", {"Player", "Pantone", "NPC", "NPCPantone", "PlayerBullet", "NPCBullet", "Detector"}},
    {"Water", {"Player", "Pantone", "NPC", "NPCPantone", "Detector"}},
    {"Grass", {"PlayerBullet", "NPCBullet"}},
    {"Player", {"NPC", "NPCPantone", "NPCBullet", "Detector", "Bonus", "Gerb"}},
    {"Pantone", {"NPC", "NPCPantone", "NPCBullet", "Detector", "Bonus", "Gerb"}},
    {"NPC", {"NPC", "NPCPantone", "PlayerBullet", "Detector", "Bonus", "Gerb"}},
    {"NPCPantone", {"NPCPantone", "PlayerBullet", "Detector", "Bonus", "Gerb"}},
    {"PlayerBullet", {"NPCBullet", "Gerb"}},
    {"NPCBullet", {"Gerb"}},
    {"Detector", {"Gerb"}},
    {"NPCSpawn", {"Tile", "Water", "Player", "Pantone", "Detector", "Gerb"}},
};
}  // namespace

PhysicsLayers BattleLayers() {
    PhysicsLayers layers;
    const int count = static_cast<int>(sizeof(kBattleLayerNames) / sizeof(kBattleLayerNames[0]));
    for (int i = 1; i < count; ++i) layers.SetName(i, kBattleLayerNames[i]);
    // Start from "nothing collides" and switch on the listed pairs.
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) layers.SetCollision(a, b, false);
    // Has to follow the clearing loop, which would wipe these pairs, and the naming, since pairs
    // are given by name. "Ice" stands in no pair, so it collides with nothing.
    for (const auto& [layer, others] : kCollides)
        for (const char* other : others) layers.SetCollision(layer, other, true);
    return layers;
}

// An unknown name falls back to index 0, the default layer, which has no pair in the table.
int LayerIndex(const Engine& engine, const char* name) {
    auto* physics = engine.GetSystem<PhysicsWorld>();
    const int layer = physics ? physics->Layers().NameToLayer(name) : -1;
    return layer < 0 ? 0 : layer;
}

}  // namespace iv::scenes
