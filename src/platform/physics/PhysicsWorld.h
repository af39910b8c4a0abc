// PhysicsWorld: the engine's Box2D world. One world unit is one metre; there is no gravity.
// Each fixed step it moves bodies whose objects game code has moved (teleport), re-filters
// colliders whose layer changed, steps Box2D, writes body positions back to the objects and then
// delivers the contacts of the step to the components of both objects.
//
// Delivery: every component of each active object gets the callback, enabled or not (a switched-off
// behaviour still hears what hits its object), pairs in the creation order of their colliders, the earlier
// collider's object first. An object destroyed by an earlier callback still hears the rest of the
// step (Destroy waits for the end of the frame). A collider that leaves the world (disabled,
// deactivated) ends its contacts, and the exits arrive after the next step while both colliders
// still exist; a destroyed collider's exits are dropped. Sensors form contacts only when one of
// the two bodies is dynamic; two triggers do report each other.
//
// Added once: engine.AddSystem(std::make_unique<PhysicsWorld>(layers)); found with
// engine.GetSystem<PhysicsWorld>(). Everything runs on the frame loop's thread.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/QueryFilter.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2AABB;
struct b2Transform;

namespace iv {

class Collider2D;
class ContactRecorder;
class Engine;
class GameObject;
class StaticGrid;
class Rigidbody2D;
struct ContactEvent;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kNoDepth = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(PhysicsLayers layers = PhysicsLayers());
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(double stepSeconds) override;
    // Draws each moving body between its last two steps: its object's draw offset takes it
    // back from where the latest step left it by the part of that step's move still to come.
    // Drawing only; the simulation and every object's position are untouched. A body that game
    // code has moved since the step is drawn where it is.
    void BeforeRender(double stepFraction) override;

    // The layer table. Changes to its matrix take effect at the next step.
    PhysicsLayers& Layers() { return layers; }
    const PhysicsLayers& Layers() const { return layers; }
    template <class... Names>
    uint32_t LayerMask(const Names&... names) const {
        return layers.LayerMask(names...);
    }
    // True only inside Box2D's step: no game code runs then.
    bool IsStepping() const { return stepping; }

    // ---- Queries -----------------------------------------------------------------------------
    // They see the world as it is now: colliders created this frame and objects moved since the
    // last step included. Layer masks and depths read the objects' current layer and z. Triggers
    // count unless the filter says otherwise. "All" results and the "first" are in creation order.
    // Points count on edges; boxes and circles need a shared area, not just a touching edge.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = PhysicsLayers::kAllLayers, float minDepth = -kNoDepth,
                             float maxDepth = kNoDepth);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = PhysicsLayers::kAllLayers,
                                             float minDepth = -kNoDepth, float maxDepth = kNoDepth);
    // size is the full width and height; angle in degrees, counter-clockwise.
    Collider2D* OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, uint32_t layerMask = PhysicsLayers::kAllLayers,
                           float minDepth = -kNoDepth, float maxDepth = kNoDepth);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 centre, Vec2 size, float angleDegrees,
                                           uint32_t layerMask = PhysicsLayers::kAllLayers, float minDepth = -kNoDepth,
                                           float maxDepth = kNoDepth);
    Collider2D* OverlapCircle(Vec2 centre, float radius, uint32_t layerMask = PhysicsLayers::kAllLayers,
                              float minDepth = -kNoDepth, float maxDepth = kNoDepth);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask = PhysicsLayers::kAllLayers,
                                              float minDepth = -kNoDepth, float maxDepth = kNoDepth);
    // Allocation-free forms: fill results (cleared first) and return the count.
    int OverlapPoint(Vec2 point, const QueryFilter& filter, std::vector<Collider2D*>& results);
    int OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, const QueryFilter& filter,
                   std::vector<Collider2D*>& results);
    int OverlapCircle(Vec2 centre, float radius, const QueryFilter& filter, std::vector<Collider2D*>& results);
    // See Collider2D::Overlap.
    int OverlapCollider(const Collider2D& collider, const QueryFilter& filter, std::vector<Collider2D*>& results);
    // See Collider2D::OverlapsAny.
    bool OverlapsAny(const Collider2D& collider, const QueryFilter& filter);

    // A collider as an axis-aligned box in world units, without Box2D's skin.
    struct ColliderBox {
        Collider2D* collider;
        Vec2 min, max;
    };
    // The colliders that pass the filter, as they are now, for a caller that maps a whole field
    // at once instead of asking place by place: an OverlapBox with an axis-aligned box meets
    // exactly the ones whose boxes share area with it. False, with nothing in out, when one of
    // them is not an axis-aligned box (ask by OverlapBox then). In no set order.
    bool ColliderBoxes(const QueryFilter& filter, std::vector<ColliderBox>& out);

    // Moves bodies to objects that game code has moved. Steps and queries call it; it visits
    // only the bodies and colliders of objects moved since the last call (the engine notes the
    // moves of the objects it holds), so building a level of thousands of tiles with a query
    // after each one stays linear.
    void SyncTransforms();

    // How many bodies and colliders SyncTransforms has brought up to date or found in place so
    // far: a measure of its work, which follows the moves, not the size of the world.
    uint64_t SyncedItems() const { return syncedItems; }
    size_t BodyCount() const { return bodies.size(); }
    // The bodies, in the order they joined: whatever moves has one, so a search for what moves
    // need not walk a field of tiles.
    const std::vector<Rigidbody2D*>& Bodies() const { return bodies; }
    // The first active object, in the engine's order, with a body in the world and this name, and
    // how many there are: a name that only moving things carry (a shot's) is looked for among the
    // few bodies instead of the whole field.
    GameObject* BodyNamed(std::string_view name) const;
    int BodiesNamed(std::string_view name) const;
    // The Box2D world itself, for benchmarks that hold it against a bare one.
    const b2World& Box2DWorld() const { return *world; }
    size_t ColliderCount() const { return colliders.size(); }
    // Moves on whenever a collider without a body joins, leaves, is rebuilt, moved or filtered
    // for a new layer: while it stands still, the field's static colliders are as they were.
    uint64_t StaticChanges() const { return staticChanges; }

    // A Box2D world of its own again, as a new one: false, changing nothing, while any body or
    // collider is left. Box2D's pairs and contacts follow its proxies' numbers, which a world
    // that held another field hands out in another order, so a field played again in a fresh
    // world only meets the same contacts in the same order when it was played in a fresh world.
    bool StartAfresh();

    // ---- Called by the physics components ----------------------------------------------------
    void AddBody(Rigidbody2D& rigidbody);
    // Colliders of the body move to the next body up the hierarchy (or a static body of their
    // own) unless they are leaving too.
    // reattach false: the colliders are being torn down with it.
    void RemoveBody(Rigidbody2D& rigidbody, bool reattach = true);
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    // Builds the collider's fixture again after a change of shape, offset or trigger flag.
    void Rebuild(Collider2D& collider);
    // After Box2D changed a body's type: it dropped the body's contacts.
    void TypeChanged(Rigidbody2D& rigidbody);
    // Logs once that physics components exist in an engine without a physics world.
    static void ReportMissing(const std::string& objectName);

private:
    void MakeWorld();
    Rigidbody2D* NearestBody(const Collider2D& collider) const;
    void CreateFixture(Collider2D& collider);
    void DestroyFixture(Collider2D& collider);
    b2Body* TakeStaticRoom(Collider2D& collider);
    void GiveBackStaticRoom(size_t share);
    void ReattachBelow(Rigidbody2D& rigidbody);
    void ReattachTree(GameObject& object);
    void SyncBody(Rigidbody2D& rigidbody);
    void SyncCollider(Collider2D& collider);
    void Watch(GameObject& object, bool watch);
    void FilterChangedLayers();
    // Each probe's entries and exits of the step about to run.
    void UpdateProbes();
    // The fixtures whose bounds meet `bounds` (the field's tiles from the grid, the bodies'
    // fixtures by a look at each), in no set order; kept until the next call.
    const std::vector<b2Fixture*>& Candidates(const b2AABB& bounds);
    // The same for a shape placed at a transform.
    const std::vector<b2Fixture*>& Candidates(const b2Shape& shape, const b2Transform& transform);
    // Calls visit(fixture) for the same fixtures until a call returns true; true then.
    template <class Visit>
    bool AnyCandidate(const b2AABB& bounds, Visit&& visit);
    // Takes a collider out of the probes that hold it, with an exit for each.
    void LeaveProbes(Collider2D& collider);
    // Ends every contact of a probe, with an exit for each.
    void EmptyProbe(Collider2D& probe);
    void WriteBack();
    void Deliver(std::vector<ContactEvent>& events);
    void DeliverTo(const ContactEvent& event, Collider2D& self, Collider2D& other);
    Collider2D* First(std::vector<Collider2D*>& results);

    PhysicsLayers layers;
    std::unique_ptr<ContactRecorder> recorder;
    std::unique_ptr<b2World> world;
    std::unique_ptr<StaticGrid> grid;
    std::vector<Rigidbody2D*> bodies;    // in the order they joined, so parents write back first
    std::vector<Collider2D*> colliders;  // unordered; each knows its index
    std::vector<Collider2D*> scratch;
    std::vector<Collider2D*> movedScratch;
    Engine* engine = nullptr;                 // of the first body or collider; its moves are noted there
    std::vector<GameObject*> movedObjects;    // SyncTransforms' list, kept for its memory
    std::vector<Rigidbody2D*> movedBodies;    // the same
    std::vector<Collider2D*> movedColliders;  // the same
    uint64_t nextJoinOrder = 0;
    uint64_t syncedItems = 0;
    uint64_t staticChanges = 0;
    // The static bodies at the origin that hold the colliders without a body of their own.
    struct StaticShare {
        b2Body* body = nullptr;  // null once given back
        int fixtures = 0;
    };
    static constexpr int kFixturesPerShare = 64;
    std::vector<StaticShare> staticShares;
    size_t openShare = 0;                  // the share new colliders go to
    std::vector<ContactEvent> delivering;  // the step's events; kept for its memory
    // The probes, and what touched each at the last step, in creation order.
    struct Probe {
        Collider2D* collider;
        std::vector<Collider2D*> inside;
    };
    std::vector<Probe> probes;            // each probe knows its slot
    std::vector<Collider2D*> probeFound;  // UpdateProbes' list, kept for its memory
    std::vector<b2Fixture*> candidates;   // Candidates' list, kept for its memory
    // Each body's fixtures' bounds together, so that a query looks into the few bodies near it;
    // made again after anything may have moved a fixture's bounds (a step, a teleport, a fixture
    // made or gone).
    struct BodyBounds {
        float lowerX, lowerY, upperX, upperY;
        b2Body* body;
    };
    std::vector<BodyBounds> bodyBounds;
    bool bodyBoundsStale = true;
    uint64_t stepsTaken = 0;
    // Box2D looks for new pairs at a step's start only after a fixture was made or a body moved by
    // hand since the last step; otherwise at the end of the step's solve, for the next step.
    bool pairsSoughtAtStart = false;
    uint64_t syncedEpoch = ~0ull;
    uint64_t filteredMatrixVersion = 0;
    uint64_t filteredLayerChanges = ~0ull;  // GameObject::Layer::Changes() when last filtered
    bool stepping = false;
};

}  // namespace iv
