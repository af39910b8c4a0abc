// Collider2D: the shape of a scene object in the physics world. It becomes a fixture of the
// nearest enabled Rigidbody2D up the object's hierarchy, or of a static body of its own when there
// is none; it joins the world while enabled and active and leaves it when disabled or destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/QueryFilter.h"

class b2Body;
class b2Fixture;

namespace iv {

class PhysicsWorld;
class Rigidbody2D;

// A collider's shape placed in the frame of its body: centre, angle and extents, scale applied.
struct ColliderPose {
    Vec2 centre;
    float angleDegrees = 0;
    Vec2 halfSize;     // boxes
    float radius = 0;  // circles
    bool operator==(const ColliderPose&) const = default;
};

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };

    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;

    Shape shape() const { return shapeKind; }
    // A trigger (Box2D sensor) reports entries and exits but does not block.
    bool isTrigger() const { return trigger; }
    void SetTrigger(bool value);
    // A probe is a trigger whose contacts Box2D never makes: the world tests it against what is
    // near it once a step, before the step, with the overlap test, the layer matrix and the
    // pairing rules of Box2D's sensor contacts, and reports the same entries and exits at the
    // same steps. Box2D would keep a contact with everything near the sensor and test each one
    // every step; a probe costs one area query. It stays a fixture of its body otherwise (its
    // weight, the queries that find it). Setting it makes the collider a trigger.
    bool isProbe() const { return probe; }
    void SetProbe(bool value);
    // Offset of the shape's centre from the object's position, in the object's local units.
    Vec2 offset() const { return shapeOffset; }
    void SetOffset(Vec2 value);
    int layer() const;
    // The body this collider is a fixture of; null when it sits on a static body of its own or
    // is not in the world.
    Rigidbody2D* attachedRigidbody() const { return ownerBody; }
    // True while the collider is a fixture in the world.
    bool IsInWorld() const { return fixture != nullptr; }
    // Process-wide creation order; queries and contact delivery sort by it.
    uint64_t CreationOrder() const { return creationOrder; }

    // Whether the world point lies inside the shape (edges included).
    bool OverlapPoint(Vec2 point) const;
    // The other colliders whose shapes currently touch this one, with the same overlap test that
    // starts trigger contacts; colliders of the same body are left out. Fills results (cleared
    // first) in creation order and returns the count; 0 when this collider is not in the world.
    int Overlap(const QueryFilter& filter, std::vector<Collider2D*>& results) const;
    // Whether Overlap would find any: the exact tests stop at the first one that meets.
    bool OverlapsAny(const QueryFilter& filter) const;

    // Colliders of the same non-zero group never collide with each other, whatever their layers
    // say (a tank and its own shots); 0 leaves it to the layers. Takes effect for contacts the
    // world has not made yet: set it before the collider's first step.
    int noCollisionGroup = 0;

    // Where the shape sits relative to a body at bodyPosition with rotation bodyDegrees.
    ColliderPose PoseRelativeTo(Vec2 bodyPosition, float bodyDegrees) const;

protected:
    Collider2D(Shape kind, Vec2 halfSize, float radius, Vec2 offset, bool trigger);
    void SetExtents(Vec2 halfSize, float radius);
    Vec2 HalfSize() const { return halfExtents; }
    float Radius() const { return circleRadius; }

private:
    friend class PhysicsWorld;
    friend class OverlapQuery;
    friend class ContactRecorder;
    void ShapeChanged();
    PhysicsWorld* World() const;

    Shape shapeKind;
    Vec2 halfExtents;
    float circleRadius;
    Vec2 shapeOffset;
    bool trigger;
    bool probe = false;
    uint64_t creationOrder;

    // State kept by PhysicsWorld while the collider is in the world.
    PhysicsWorld* attachedWorld = nullptr;
    b2Fixture* fixture = nullptr;
    b2Body* ownStaticBody = nullptr;  // the shared static body that holds it, when it has no body of its own
    size_t staticShare = 0;           // which of PhysicsWorld's shared static bodies that is
    Rigidbody2D* ownerBody = nullptr;
    ColliderPose builtPose;
    int filterLayer = 0;
    uint32_t seenVersion = 0;
    size_t registryIndex = 0;
    bool probing = false;            // its fixture is in the world's list of probes
    size_t probeSlot = 0;            // its place in that list
    int insideProbes = 0;            // how many probes hold it as touching now
    uint64_t pairsWaitStep = ~0ull;  // the step at which no new pair with it begins (UpdateProbes)
};

}  // namespace iv
