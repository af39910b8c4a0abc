// OverlapQuery: finds the colliders that overlap a point or a shape. The broad phase returns
// candidates in no set order, so each is confirmed with an exact test and the result is sorted by
// creation order.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/QueryFilter.h"

namespace iv {

class Collider2D;

class OverlapQuery : public b2QueryCallback {
public:
    // How shapes must meet to count.
    enum class Contact {
        // A shared area: shapes that only touch along an edge do not count (grid queries).
        Area,
        // Box2D's own test, the one that starts trigger contacts (within the polygon skin).
        Skin,
    };

    bool ReportFixture(b2Fixture* fixture) override;

    // Fills results (cleared first) and returns the count.
    int Point(const b2World& world, b2Vec2 point, const QueryFilter& filter, std::vector<Collider2D*>& results);
    // exclude: a body whose fixtures are left out (the querying collider's own body), or null;
    // self: a fixture left out (the querying collider's own, on a body it shares), or null.
    // most: stop once that many are found (which of them, then, is the broad phase's order).
    int Shape(const b2World& world, const b2Shape& shape, const b2Transform& transform, const QueryFilter& filter,
              Contact contact, const b2Body* exclude, const b2Fixture* self, std::vector<Collider2D*>& results,
              size_t most = static_cast<size_t>(-1));
    // Whether a collider is one the filter lets through.
    static bool Passes(const Collider2D& collider, const QueryFilter& filter);

    // Room for a crowded query from the start: a steady frame's queries then never grow it.
    OverlapQuery() { candidates.reserve(64); }

private:
    static bool BoundsMayMeet(b2Fixture& fixture, const b2AABB& queryBounds, Contact contact);
    static void SortByCreation(std::vector<Collider2D*>& results);

    std::vector<b2Fixture*> candidates;
};

}  // namespace iv
