// Layer filtering and contact recording for the physics world.
#include "platform/physics/ContactRecorder.h"

#include <algorithm>

#include "platform/core/InsertionSort.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsMath.h"

namespace iv {

// Box2D keeps the user data as an integer, which holds the collider's address here. It gives null
// for a fixture with none set, so callers check the result.
Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

bool ContactRecorder::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    // A probe's pairs are the world's to test (PhysicsWorld::UpdateProbes).
    return a && b && !a->probing && !b->probing && MayMeet(*a, *b);
}

// Two colliders of group 7 never meet; 7 against 3, or 0 against 0, is left to the matrix. It
// reads the filterLayer stored on the collider, not the object's current layer.
bool ContactRecorder::MayMeet(const Collider2D& a, const Collider2D& b) const {
    if (a.noCollisionGroup != 0 && a.noCollisionGroup == b.noCollisionGroup) return false;
    return layers.Collides(a.filterLayer, b.filterLayer);
}

void ContactRecorder::RecordTrigger(Collider2D& a, Collider2D& b, bool begin) { Add(&a, &b, true, begin); }

// Puts the older collider first, whichever way round Box2D passed the pair. The orders are copied
// into the event so that sorting need not reach the colliders. The returned reference holds only
// until the next event is added, as the vector may move.
ContactEvent& ContactRecorder::Add(Collider2D* a, Collider2D* b, bool sensor, bool begin) {
    if (b->CreationOrder() < a->CreationOrder()) std::swap(a, b);
    ContactEvent event;
    if (sensor)
        event.kind = begin ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::TriggerExit;
    else
        event.kind = begin ? ContactEvent::Kind::CollisionEnter : ContactEvent::Kind::CollisionExit;
    event.first = ComponentRef<Collider2D>(a);
    event.second = ComponentRef<Collider2D>(b);
    event.firstOrder = a->CreationOrder();
    event.secondOrder = b->CreationOrder();
    events.push_back(event);
    return events.back();
}

void ContactRecorder::BeginContact(b2Contact* contact) { Record(contact, true); }

void ContactRecorder::EndContact(b2Contact* contact) { Record(contact, false); }

void ContactRecorder::Record(b2Contact* contact, bool begin) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // One sensor is enough to make the pair a trigger contact, whatever the other fixture is.
    const bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    ContactEvent& event = Add(a, b, sensor, begin);
    // Only a solid contact's beginning gets a point; other events keep the default one. The count
    // is checked because GetWorldManifold fills in no points when the manifold has none.
    if (begin && !sensor && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        event.point = FromB2(manifold.points[0]);
    }
}

std::vector<ContactEvent> ContactRecorder::TakeEvents() {
    std::vector<ContactEvent> out;
    TakeEvents(out);
    return out;
}

void ContactRecorder::TakeEvents(std::vector<ContactEvent>& out) {
    out.clear();
    // The caller's emptied vector becomes the list for the next events, so passing the same one
    // each time reuses both buffers.
    out.swap(events);
    // Stable: two records of one pair keep the order in which they happened.
    auto before = [](const ContactEvent& x, const ContactEvent& y) {
        // Sorted by the older collider, then the younger: pairs (2,9), (1,5), (2,3) come out as
        // (1,5), (2,3), (2,9).
        if (x.firstOrder != y.firstOrder) return x.firstOrder < y.firstOrder;
        return x.secondOrder < y.secondOrder;
    };
    // A step's few records sort in place; stable_sort would take a buffer from the heap.
    if (out.size() > 64) {
        std::stable_sort(out.begin(), out.end(), before);
        return;
    }
    // At most 64 records get here, which keeps the quadratic cost of an insertion sort to about
    // 2000 moves.
    InsertionSort(out.begin(), out.end(), before);
}

}  // namespace iv
