// BoxCollider2D: an axis-aligned (in its object's frame) rectangle collider.
#pragma once

#include "platform/physics/Collider2D.h"

namespace iv {

class BoxCollider2D : public Collider2D {
public:
    // size in the object's local units (scaled by its lossy scale in the world).
    explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {}, bool trigger = false);
    Vec2 size() const { return HalfSize() * 2; }
    // Rebuilds the fixture when in the world (contacts with it end and begin again).
    void SetSize(Vec2 value);
};

}  // namespace iv
