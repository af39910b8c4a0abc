// ContactRecorder: Box2D's contact filter and listener for the world. It decides which fixtures
// may touch (the layer matrix) and only records what began and ended; the world delivers the
// records after the step, so nothing here changes the world inside a Box2D callback.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/Refs.h"
#include "platform/core/Vec.h"

namespace iv {

class Collider2D;
class PhysicsLayers;

struct ContactEvent {
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    Kind kind;
    // first has the lower creation order, so the delivery order does not depend on Box2D's.
    ComponentRef<Collider2D> first;
    ComponentRef<Collider2D> second;
    uint64_t firstOrder = 0;
    uint64_t secondOrder = 0;
    Vec2 point;
};

class ContactRecorder : public b2ContactFilter, public b2ContactListener {
public:
    explicit ContactRecorder(const PhysicsLayers& layers) : layers(layers) {}

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // The same filter for two colliders, fixtures or probes.
    bool MayMeet(const Collider2D& a, const Collider2D& b) const;
    // A probe's entry or exit, recorded as a sensor contact's would be.
    void RecordTrigger(Collider2D& a, Collider2D& b, bool begin);

    // Hands over everything recorded since the previous call, in delivery order.
    std::vector<ContactEvent> TakeEvents();
    // The same into `out` (its old contents dropped); the two lists trade their memory, so a
    // steady run of steps allocates nothing.
    void TakeEvents(std::vector<ContactEvent>& out);
    bool HasEvents() const { return !events.empty(); }

private:
    void Record(b2Contact* contact, bool begin);
    ContactEvent& Add(Collider2D* a, Collider2D* b, bool sensor, bool begin);

    const PhysicsLayers& layers;
    std::vector<ContactEvent> events;
};

// The collider a fixture belongs to.
Collider2D* ColliderOf(b2Fixture* fixture);

}  // namespace iv
