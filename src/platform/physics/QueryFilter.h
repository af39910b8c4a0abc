// QueryFilter: what an overlap query may return (layers, triggers, depth range on z).
#pragma once

#include <cstdint>
#include <limits>

#include "platform/physics/PhysicsLayers.h"

namespace iv {

struct QueryFilter {
    uint32_t layerMask = PhysicsLayers::kAllLayers;
    bool includeTriggers = true;
    // Inclusive range on the world z of the collider's object.
    float minDepth = -std::numeric_limits<float>::infinity();
    float maxDepth = std::numeric_limits<float>::infinity();

    static QueryFilter SolidOnly(uint32_t mask = PhysicsLayers::kAllLayers) {
        return QueryFilter{.layerMask = mask, .includeTriggers = false};
    }
    static QueryFilter Layers(uint32_t mask) { return QueryFilter{.layerMask = mask}; }
};

}  // namespace iv
