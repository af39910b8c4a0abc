// Exact overlap tests over broad-phase candidates.
#include "platform/physics/OverlapQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactRecorder.h"

namespace iv {

bool OverlapQuery::ReportFixture(b2Fixture* fixture) {
    candidates.push_back(fixture);
    return true;
}

bool OverlapQuery::Passes(const Collider2D& collider, const QueryFilter& filter) {
    if (collider.isTrigger() && !filter.includeTriggers) return false;
    if ((PhysicsLayers::MaskOf(collider.layer()) & filter.layerMask) == 0) return false;
    if (std::isinf(filter.minDepth) && std::isinf(filter.maxDepth)) return true;
    float z = collider.gameObject().Position().z;
    return z >= filter.minDepth && z <= filter.maxDepth;
}

void OverlapQuery::SortByCreation(std::vector<Collider2D*>& results) {
    std::sort(results.begin(), results.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); });
}

int OverlapQuery::Point(const b2World& world, b2Vec2 point, const QueryFilter& filter,
                        std::vector<Collider2D*>& results) {
    results.clear();
    candidates.clear();
    b2AABB box;
    box.lowerBound = point;
    box.upperBound = point;
    world.QueryAABB(this, box);
    for (b2Fixture* fixture : candidates) {
        Collider2D* collider = ColliderOf(fixture);
        if (collider && Passes(*collider, filter) && fixture->TestPoint(point)) results.push_back(collider);
    }
    SortByCreation(results);
    return static_cast<int>(results.size());
}

bool OverlapQuery::BoundsMayMeet(b2Fixture& fixture, const b2AABB& queryBounds, Contact contact) {
    // The broad phase pads its boxes; most candidates fail on their real bounds, before the
    // costlier exact test.
    b2AABB bounds = fixture.GetAABB(0);
    if (contact == Contact::Area) {
        float skin = fixture.GetType() == b2Shape::e_polygon ? fixture.GetShape()->m_radius : 0.0f;
        bounds.lowerBound += b2Vec2(skin, skin);
        bounds.upperBound -= b2Vec2(skin, skin);
        return bounds.lowerBound.x < queryBounds.upperBound.x && bounds.upperBound.x > queryBounds.lowerBound.x &&
               bounds.lowerBound.y < queryBounds.upperBound.y && bounds.upperBound.y > queryBounds.lowerBound.y;
    }
    return b2TestOverlap(bounds, queryBounds);
}

int OverlapQuery::Shape(const b2World& world, const b2Shape& shape, const b2Transform& transform,
                        const QueryFilter& filter, Contact contact, const b2Body* exclude, const b2Fixture* self,
                        std::vector<Collider2D*>& results, size_t most) {
    results.clear();
    candidates.clear();
    b2AABB box;
    shape.ComputeAABB(&box, transform, 0);
    world.QueryAABB(this, box);
    for (b2Fixture* fixture : candidates) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || fixture == self || fixture->GetBody() == exclude || !Passes(*collider, filter)) continue;
        if (!BoundsMayMeet(*fixture, box, contact)) continue;
        const b2Transform& other = fixture->GetBody()->GetTransform();
        bool hit;
        if (contact == Contact::Area && fixture->GetType() == b2Shape::e_polygon) {
            // Without the skin, so a box counts only where it really is.
            b2PolygonShape core = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            core.m_radius = 0;
            hit = b2TestOverlap(&shape, 0, &core, 0, transform, other);
        } else {
            hit = b2TestOverlap(&shape, 0, fixture->GetShape(), 0, transform, other);
        }
        if (hit) results.push_back(collider);
        if (results.size() >= most) break;
    }
    SortByCreation(results);
    return static_cast<int>(results.size());
}

}  // namespace iv
