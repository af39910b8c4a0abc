// The rectangle collider.
#include "platform/physics/BoxCollider2D.h"

namespace iv {

// Size is stored halved: {1, 1} becomes half extents {0.5, 0.5}, with radius 0.
BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset, bool trigger)
    : Collider2D(Shape::Box, size * 0.5f, 0, offset, trigger) {}

void BoxCollider2D::SetSize(Vec2 value) { SetExtents(value * 0.5f, 0); }

}  // namespace iv
