// OverlapQuery: finds the colliders that overlap a point or a shape among candidates the world
// picked by their bounds (in no set order), each confirmed with an exact test; the result is
// sorted by creation order.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/QueryFilter.h"

namespace iv {

class Collider2D;

class OverlapQuery {
public:
    // How shapes must meet to count.
    enum class Contact {
        // A shared area: shapes that only touch along an edge do not count (grid queries).
        Area,
        // Box2D's own test, the one that starts trigger contacts (within the polygon skin).
        Skin,
    };

    // Fills results (cleared first) and returns the count.
    static int Point(const std::vector<b2Fixture*>& candidates, b2Vec2 point, const QueryFilter& filter,
                     std::vector<Collider2D*>& results);
    // exclude: a body whose fixtures are left out (the querying collider's own body), or null;
    // self: a fixture left out (the querying collider's own, on a body it shares), or null.
    // most: stop once that many are found (which of them, then, is the broad phase's order).
    static int Shape(const std::vector<b2Fixture*>& candidates, const b2Shape& shape, const b2Transform& transform,
                     const QueryFilter& filter, Contact contact, const b2Body* exclude, const b2Fixture* self,
                     std::vector<Collider2D*>& results, size_t most = static_cast<size_t>(-1));
    // Whether a collider is one the filter lets through.
    static bool Passes(const Collider2D& collider, const QueryFilter& filter);
    // Whether two placed shapes meet as `contact` says: Box2D's answer (b2TestOverlap, on the
    // cores for Area), worked out from the gaps alone for two boxes on the axes unless they lie
    // within a hair of the limit, where Box2D itself decides.
    static bool Meet(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb,
                     Contact contact = Contact::Skin);
    // A shape's bounds where it stands could meet the query's: the cheap test before the exact one.
    // bounds carry the shape's skin; polygonSkin is that skin, taken off again for Area.
    static bool BoundsMayMeet(b2AABB bounds, float polygonSkin, const b2AABB& queryBounds, Contact contact);
    static void SortByCreation(std::vector<Collider2D*>& results);
};

}  // namespace iv
