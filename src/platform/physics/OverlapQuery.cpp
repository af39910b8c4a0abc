// Exact overlap tests over broad-phase candidates.
#include "platform/physics/OverlapQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactRecorder.h"

namespace iv {

bool OverlapQuery::Passes(const Collider2D& collider, const QueryFilter& filter) {
    if (collider.isTrigger() && !filter.includeTriggers) return false;
    if ((PhysicsLayers::MaskOf(collider.layer()) & filter.layerMask) == 0) return false;
    // With both limits infinite the object's position need not be looked up. Otherwise both ends
    // of the range count as inside.
    if (std::isinf(filter.minDepth) && std::isinf(filter.maxDepth)) return true;
    float z = collider.gameObject().Position().z;
    return z >= filter.minDepth && z <= filter.maxDepth;
}

void OverlapQuery::SortByCreation(std::vector<Collider2D*>& results) {
    std::sort(results.begin(), results.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); });
}

int OverlapQuery::Point(const std::vector<b2Fixture*>& candidates, b2Vec2 point, const QueryFilter& filter,
                        std::vector<Collider2D*>& results) {
    results.clear();
    for (b2Fixture* fixture : candidates) {
        Collider2D* collider = ColliderOf(fixture);
        if (collider && Passes(*collider, filter) && fixture->TestPoint(point)) results.push_back(collider);
    }
    SortByCreation(results);
    return static_cast<int>(results.size());
}

namespace {
// A box on the axes: four corners as b2PolygonShape::SetAsBox lays them out without a turn, on a
// body that is not turned. lo and hi are its core's corners in the world.
bool AxisBox(const b2Shape& shape, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi) {
    if (shape.GetType() != b2Shape::e_polygon || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    if (polygon.m_count != 4) return false;
    const b2Vec2* v = polygon.m_vertices;
    if (!(v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x && v[0].x < v[1].x &&
          v[1].y < v[2].y))
        return false;
    lo = v[0] + xf.p;
    hi = v[2] + xf.p;
    return true;
}
}  // namespace

bool OverlapQuery::Meet(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb,
                        Contact contact) {
    b2PolygonShape core;
    const b2Shape* other = &b;
    if (contact == Contact::Area && b.GetType() == b2Shape::e_polygon) {
        // Without the skin, so a box counts only where it really is.
        core = static_cast<const b2PolygonShape&>(b);
        core.m_radius = 0;
        other = &core;
    }
    b2Vec2 loA, hiA, loB, hiB;
    if (AxisBox(a, xa, loA, hiA) && AxisBox(*other, xb, loB, hiB)) {
        // Box2D's test (b2Distance on the cores) says they meet when the cores lie closer than
        // both skins together. From the gaps: beyond the reach on either axis they cannot; within
        // it on one axis and overlapping (or within a hair) on the other they do. Closer to the
        // limit than the rounding of either computation could matter, Box2D decides.
        const float reach = a.m_radius + other->m_radius;
        const float gx = std::max(loB.x - hiA.x, loA.x - hiB.x);
        const float gy = std::max(loB.y - hiA.y, loA.y - hiB.y);
        const float far = std::max(gx, gy), near = std::min(gx, gy);
        const float size =
            std::max(std::max(std::fabs(loA.x), std::fabs(hiA.x)), std::max(std::fabs(loA.y), std::fabs(hiA.y)));
        const float hair = 1e-4f + 1e-6f * size;
        if (far >= reach + hair) return false;
        // Both gaps small but open: the cores are at most hypot(reach - hair, hair) apart,
        // under the reach while the hair is.
        if (far <= reach - hair && (near <= 0 || (near <= hair && hair < reach))) return true;
    }
    return b2TestOverlap(&a, 0, other, 0, xa, xb);
}

bool OverlapQuery::BoundsMayMeet(b2AABB bounds, float polygonSkin, const b2AABB& queryBounds, Contact contact) {
    // The broad phase pads its boxes; most candidates fail on their real bounds, before the
    // costlier exact test.
    if (contact == Contact::Area) {
        bounds.lowerBound += b2Vec2(polygonSkin, polygonSkin);
        bounds.upperBound -= b2Vec2(polygonSkin, polygonSkin);
        return bounds.lowerBound.x < queryBounds.upperBound.x && bounds.upperBound.x > queryBounds.lowerBound.x &&
               bounds.lowerBound.y < queryBounds.upperBound.y && bounds.upperBound.y > queryBounds.lowerBound.y;
    }
    return b2TestOverlap(bounds, queryBounds);
}

int OverlapQuery::Shape(const std::vector<b2Fixture*>& candidates, const b2Shape& shape, const b2Transform& transform,
                        const QueryFilter& filter, Contact contact, const b2Body* exclude, const b2Fixture* self,
                        std::vector<Collider2D*>& results, size_t most) {
    results.clear();
    b2AABB box;
    shape.ComputeAABB(&box, transform, 0);
    for (b2Fixture* fixture : candidates) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || fixture == self || fixture->GetBody() == exclude || !Passes(*collider, filter)) continue;
        const float skin = fixture->GetType() == b2Shape::e_polygon ? fixture->GetShape()->m_radius : 0.0f;
        if (!BoundsMayMeet(fixture->GetAABB(0), skin, box, contact)) continue;
        if (Meet(shape, transform, *fixture->GetShape(), fixture->GetBody()->GetTransform(), contact))
            results.push_back(collider);
        if (results.size() >= most) break;
    }
    SortByCreation(results);
    return static_cast<int>(results.size());
}

}  // namespace iv
