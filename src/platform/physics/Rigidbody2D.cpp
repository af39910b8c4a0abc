// Rigidbody lifecycle and velocity; the world does the Box2D work.
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv {

// Keeps the body's settings in the component's own fields and passes them on to Box2D while a body
// exists, so the setters work in or out of the world. Enabling asks the engine's PhysicsWorld to
// add the body and disabling has it removed; with no such world, the component runs on its fields
// alone.
Rigidbody2D::Rigidbody2D(BodyType bodyTypeValue) : type(bodyTypeValue) {}

Rigidbody2D::~Rigidbody2D() {
    // Normally gone already through OnDisable; this covers an object torn down without it.
    if (body && attachedWorld) attachedWorld->RemoveBody(*this, false);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>())
        world->AddBody(*this);
    else
        PhysicsWorld::ReportMissing(gameObject().name);
}

void Rigidbody2D::OnDisable() {
    if (body && attachedWorld) attachedWorld->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType value) {
    type = value;
    if (!body) return;
    // Box2D drops the contacts inside SetType, so the world is told only afterwards.
    body->SetType(ToB2Type(value));
    attachedWorld->TypeChanged(*this);
}

Vec2 Rigidbody2D::Velocity() const { return body ? FromB2(body->GetLinearVelocity()) : velocity; }

void Rigidbody2D::SetVelocity(Vec2 value) {
    velocity = value;
    if (body) body->SetLinearVelocity(ToB2(value));
}

void Rigidbody2D::SetBullet(bool value) {
    bullet = value;
    if (body) body->SetBullet(value);
}

Vec2 Rigidbody2D::BodyPosition() const { return body ? FromB2(body->GetPosition()) : gameObject().Position().XY(); }

}  // namespace iv
