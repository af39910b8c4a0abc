// The circle collider.
#include "platform/physics/CircleCollider2D.h"

namespace iv {

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset, bool trigger)
    : Collider2D(Shape::Circle, {}, radius, offset, trigger) {}

// Half extents stay zero for a circle. An unchanged radius still goes through ShapeChanged.
void CircleCollider2D::SetRadius(float value) { SetExtents({}, value); }

}  // namespace iv
