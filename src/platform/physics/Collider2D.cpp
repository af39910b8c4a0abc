// Collider lifecycle and geometry; the world does the Box2D work.
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv {

namespace {
uint64_t nextCreationOrder = 1;
}  // namespace

// Each construction takes the next number, so no two colliders share one and sorting by it leaves
// no ties between different colliders.
Collider2D::Collider2D(Shape kind, Vec2 halfSize, float radius, Vec2 offset, bool isTriggerShape)
    : shapeKind(kind),
      halfExtents(halfSize),
      circleRadius(radius),
      shapeOffset(offset),
      trigger(isTriggerShape),
      creationOrder(nextCreationOrder++) {}

Collider2D::~Collider2D() {
    // Normally gone already through OnDisable; this covers an object torn down without it.
    if (fixture && attachedWorld) attachedWorld->Detach(*this);
}

PhysicsWorld* Collider2D::World() const { return engine().GetSystem<PhysicsWorld>(); }

void Collider2D::OnEnable() {
    if (PhysicsWorld* world = World())
        world->Attach(*this);
    else
        PhysicsWorld::ReportMissing(gameObject().name);
}

// Leaves through the stored attachedWorld instead of looking the world up again, so it is the
// world that holds the fixture that lets go of it.
void Collider2D::OnDisable() {
    if (attachedWorld) attachedWorld->Detach(*this);
}

int Collider2D::layer() const { return gameObject().layer; }

void Collider2D::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

// Sets the trigger field directly, not through SetTrigger, so the fixture is rebuilt once and not
// twice. Clearing the probe leaves the collider a trigger.
void Collider2D::SetProbe(bool value) {
    if (probe == value) return;
    probe = value;
    if (probe) trigger = true;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 value) {
    if (shapeOffset == value) return;
    shapeOffset = value;
    ShapeChanged();
}

// Unlike the other setters this does not compare with the old values, so setting the same size
// again still rebuilds the fixture.
void Collider2D::SetExtents(Vec2 halfSize, float radius) {
    halfExtents = halfSize;
    circleRadius = radius;
    ShapeChanged();
}

// Outside the world there is no fixture to rebuild, and the new values just stay in the fields.
void Collider2D::ShapeChanged() {
    if (fixture && attachedWorld) attachedWorld->Rebuild(*this);
}

// Scale is applied to the offset before rotation, as the offset is in local units. With nothing
// rotated, an object at (3,0) with scale (2,1) and offset (1,0) has its centre at (5,0) in the
// world, which is (4,0) for a body at (1,0). A negative scale mirrors the offset, while fabs keeps
// the extents and radius positive.
ColliderPose Collider2D::PoseRelativeTo(Vec2 bodyPosition, float bodyDegrees) const {
    const GameObject& object = gameObject();
    Vec2 position = object.Position().XY();
    Vec2 scale = object.LossyScale();
    float rotation = object.Rotation();
    Vec2 worldCentre = position + RotateDegrees({shapeOffset.x * scale.x, shapeOffset.y * scale.y}, rotation);
    ColliderPose pose;
    pose.centre = RotateDegrees(worldCentre - bodyPosition, -bodyDegrees);
    pose.angleDegrees = rotation - bodyDegrees;
    pose.halfSize = {std::fabs(halfExtents.x * scale.x), std::fabs(halfExtents.y * scale.y)};
    pose.radius = std::fabs(circleRadius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return pose;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!fixture || !attachedWorld) return false;
    // Must come before the test: TestPoint uses the body's transform as Box2D holds it, not the
    // object's.
    attachedWorld->SyncTransforms();
    return fixture->TestPoint(ToB2(point));
}

bool Collider2D::OverlapsAny(const QueryFilter& filter) const {
    return fixture && attachedWorld && attachedWorld->OverlapsAny(*this, filter);
}

int Collider2D::Overlap(const QueryFilter& filter, std::vector<Collider2D*>& results) const {
    // Cleared before the early return, so a collider outside the world does not leave the caller
    // with old results.
    results.clear();
    if (!fixture || !attachedWorld) return 0;
    return attachedWorld->OverlapCollider(*this, filter, results);
}

}  // namespace iv
