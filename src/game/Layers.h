// Layers: the physics layers of the battle as an enumeration, in the order of the one table of
// their names (scenes/BattleLayers names the world's layers from it and sets which collide).
// Rules put objects on layers and query them by these values; the names stay for the table, the
// tools and the logs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/physics/PhysicsLayers.h"

namespace iv {

enum class Layer : uint8_t {
    Default,
    Tile,
    Water,
    Ice,
    Grass,
    Player,
    Pantone,
    NPC,
    NPCPantone,
    PlayerBullet,
    NPCBullet,
    Detector,
    Bonus,
    Gerb,
    NPCSpawn,
};

// Layer names, in index order (index 0 is "Default").
inline constexpr const char* kLayerNames[] = {"Default",   "Tile",     "Water", "Ice",        "Grass",
                                              "Player",    "Pantone",  "NPC",   "NPCPantone", "PlayerBullet",
                                              "NPCBullet", "Detector", "Bonus", "Gerb",       "NPCSpawn"};

constexpr const char* NameOf(Layer layer) { return kLayerNames[static_cast<int>(layer)]; }

// The layer's index in these layers: its place in the table where they are named from it (every
// battle's are), else wherever they have its name; -1 when they have none.
inline int IndexOf(const PhysicsLayers& layers, Layer layer) {
    const int index = static_cast<int>(layer);
    if (layers.LayerToName(index) == std::string_view(NameOf(layer))) return index;
    return layers.NameToLayer(NameOf(layer));
}

// One bit per layer that these layers have.
inline uint32_t MaskOf(const PhysicsLayers& layers, std::initializer_list<Layer> of) {
    uint32_t mask = 0;
    for (Layer layer : of) mask |= PhysicsLayers::MaskOf(IndexOf(layers, layer));
    return mask;
}

}  // namespace iv
