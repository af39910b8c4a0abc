// Conversions between the engine's vectors and Box2D's; included by the physics sources only.
#pragma once

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Vec.h"
#include "platform/physics/Rigidbody2D.h"

namespace iv {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2BodyType ToB2Type(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        // Dynamic leaves the switch for the return below, which also catches a value outside the
        // enum, so every path yields a body type.
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Turns counter-clockwise: (1, 0) by 90 degrees gives about (0, 1). A zero angle returns v
// exactly, without trigonometry or rounding.
inline Vec2 RotateDegrees(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegreesToRadians), s = std::sin(degrees * kDegreesToRadians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace iv
