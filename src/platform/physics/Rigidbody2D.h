// Rigidbody2D: a Box2D body for its object and for the colliders below it that have no nearer
// body. No gravity and no rotation; moved by velocity (dynamic, kinematic) or not at all (static).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

class b2Body;

namespace iv {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(BodyType type = BodyType::Dynamic);
    ~Rigidbody2D() override;
    void OnEnable() override;
    void OnDisable() override;

    BodyType bodyType() const { return type; }
    void SetBodyType(BodyType value);
    // World units per second. Kept while the body is out of the world and applied when it joins.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 value);
    // Continuous collision against other moving bodies too, for small fast shots.
    bool isBullet() const { return bullet; }
    void SetBullet(bool value);
    // Body position (the object's position after the latest step or teleport).
    Vec2 BodyPosition() const;
    bool IsInWorld() const { return body != nullptr; }

private:
    friend class PhysicsWorld;

    BodyType type;
    bool bullet = false;
    Vec2 velocity;  // while not in the world

    // State kept by PhysicsWorld while the body is in the world.
    PhysicsWorld* attachedWorld = nullptr;
    b2Body* body = nullptr;
    uint32_t seenVersion = 0;
    uint64_t joinOrder = 0;  // when it joined the world: the order of the world's body list
    // Where the latest step took the body from and to, for drawing between steps.
    Vec2 stepFrom;
    Vec2 stepTo;
};

}  // namespace iv
