// CircleCollider2D: a circle collider.
#pragma once

#include "platform/physics/Collider2D.h"

namespace iv {

class CircleCollider2D : public Collider2D {
public:
    // radius in the object's local units (scaled by the larger axis of its lossy scale).
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {}, bool trigger = false);
    float radius() const { return Radius(); }
    // Rebuilds the fixture when in the world (contacts with it end and begin again).
    void SetRadius(float value);
};

}  // namespace iv
