// The Box2D world, its bodies and fixtures, the fixed step and contact delivery.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/ContactRecorder.h"
#include "platform/physics/OverlapQuery.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/StaticGrid.h"

namespace iv {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Area queries shrink their shape by this much, so shapes that only share an edge do not count.
constexpr float kAreaTolerance = 1e-4f;
// Floor for the half extents and radii of area queries, applied after the tolerance is taken off.
// A size of 0 would otherwise give a half extent of -0.0001; it becomes 0.0005 instead.
constexpr float kMinQueryExtent = 5e-4f;
// Smallest fixture extent Box2D accepts without degenerate polygons.
constexpr float kMinFixtureExtent = b2_linearSlop;
// A compound collider's pose drifts by rounding when its body writes back; only real moves count.
constexpr float kPoseTolerance = 1e-4f;

// Maps an out-of-range layer, such as -1 or 32, to layer 0, so the layer stored on a collider for
// contact filtering is a usable index.
int ValidLayer(int layer) { return PhysicsLayers::IsValid(layer) ? layer : 0; }

bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= kPoseTolerance && std::fabs(a.y - b.y) <= kPoseTolerance; }

// Angles are compared as plain numbers, so 0 and 360 degrees count as different poses; the cost is
// one extra rebuild of the fixture.
bool SamePose(const ColliderPose& a, const ColliderPose& b) {
    return Near(a.centre, b.centre) && Near(a.halfSize, b.halfSize) &&
           std::fabs(a.radius - b.radius) <= kPoseTolerance &&
           std::fabs(a.angleDegrees - b.angleDegrees) <= kPoseTolerance;
}

b2Transform TransformOf(const GameObject& object) {
    return b2Transform(ToB2(object.Position().XY()), b2Rot(object.Rotation() * kDegreesToRadians));
}
}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsLayers layerTable)
    : layers(std::move(layerTable)), grid(std::make_unique<StaticGrid>()), filteredMatrixVersion(layers.Version()) {
    MakeWorld();
}

void PhysicsWorld::MakeWorld() {
    recorder = std::make_unique<ContactRecorder>(layers);
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    pairsSoughtAtStart = false;  // as a new Box2D world
    bodyBoundsStale = true;
    world->SetContactFilter(recorder.get());
    world->SetContactListener(recorder.get());
    // A sleeping body would miss a trigger created on top of it (a bonus under a parked tank).
    world->SetAllowSleeping(false);
}

bool PhysicsWorld::StartAfresh() {
    if (!bodies.empty() || !colliders.empty() || stepping) return false;
    world.reset();  // before its listener
    MakeWorld();
    grid = std::make_unique<StaticGrid>();
    staticShares.clear();
    openShare = 0;
    return true;
}

PhysicsWorld::~PhysicsWorld() {
    // The engine removes its objects first; anything left only forgets its Box2D handles.
    for (Collider2D* c : colliders) {
        c->fixture = nullptr;
        c->probing = false;
        c->insideProbes = 0;
        c->ownStaticBody = nullptr;
        c->ownerBody = nullptr;
        c->attachedWorld = nullptr;
    }
    for (Rigidbody2D* rb : bodies) {
        rb->body = nullptr;
        rb->attachedWorld = nullptr;
    }
}

void PhysicsWorld::ReportMissing(const std::string& objectName) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    logging::Writef(LogLevel::Error, "\"%s\" has physics components but the engine has no physics world",
                    objectName.c_str());
}

// ---- Bodies and fixtures ---------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body) return;
    GameObject& object = rb.gameObject();
    b2BodyDef def;
    def.type = ToB2Type(rb.type);
    def.position = ToB2(object.Position().XY());
    def.angle = object.Rotation() * kDegreesToRadians;
    def.fixedRotation = true;
    def.bullet = rb.bullet;
    def.gravityScale = 0;
    def.linearVelocity = ToB2(rb.velocity);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body = world->CreateBody(&def);
    bodyBoundsStale = true;
    rb.stepFrom = rb.stepTo = object.Position().XY();
    rb.attachedWorld = this;
    rb.seenVersion = object.TransformVersion();
    rb.joinOrder = nextJoinOrder++;
    bodies.push_back(&rb);
    Watch(object, true);
    ReattachBelow(rb);
}

void PhysicsWorld::ReattachBelow(Rigidbody2D& rb) { ReattachTree(rb.gameObject()); }

// Walks the whole active subtree. A collider under a nested body still finds that nearer body,
// equal to its ownerBody, and is left alone. Rebuild swaps only the fixture, so the collider keeps
// its place in the registry.
void PhysicsWorld::ReattachTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.Components())
        if (auto* c = dynamic_cast<Collider2D*>(component.get()); c && c->fixture && NearestBody(*c) != c->ownerBody)
            Rebuild(*c);
    for (GameObject* child : object.Children()) ReattachTree(*child);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool reattach) {
    if (!rb.body) return;
    std::vector<Collider2D*>& moved = movedScratch;
    moved.clear();
    for (Collider2D* c : colliders)
        if (c->ownerBody == &rb) moved.push_back(c);
    for (Collider2D* c : moved) Detach(*c);
    rb.velocity = FromB2(rb.body->GetLinearVelocity());
    world->DestroyBody(rb.body);
    bodyBoundsStale = true;
    rb.body = nullptr;
    rb.attachedWorld = nullptr;
    Watch(rb.gameObject(), false);
    rb.gameObject().SetDrawOffset({});
    std::erase(bodies, &rb);
    if (!reattach) return;
    for (Collider2D* c : moved)
        if (c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) Attach(*c);
}

// Searches the collider's own object first, then each parent. A Rigidbody2D that has no Box2D body
// at the moment does not count, so the search goes on past it. Null means the collider needs a
// static body of its own.
Rigidbody2D* PhysicsWorld::NearestBody(const Collider2D& collider) const {
    for (const GameObject* o = &collider.gameObject(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && rb->body) return rb;
    return nullptr;
}

void PhysicsWorld::Watch(GameObject& object, bool watch) {
    if (!engine) engine = &object.engine();
    object.WatchMoves(watch);
}

void PhysicsWorld::Attach(Collider2D& c) {
    if (c.fixture) return;
    c.attachedWorld = this;
    c.registryIndex = colliders.size();
    colliders.push_back(&c);
    Watch(c.gameObject(), true);
    CreateFixture(c);
}

void PhysicsWorld::Detach(Collider2D& c) {
    if (c.attachedWorld != this) return;
    DestroyFixture(c);
    Collider2D* last = colliders.back();
    colliders[c.registryIndex] = last;
    last->registryIndex = c.registryIndex;
    colliders.pop_back();
    c.attachedWorld = nullptr;
    Watch(c.gameObject(), false);
}

void PhysicsWorld::Rebuild(Collider2D& c) {
    DestroyFixture(c);
    CreateFixture(c);
}

void PhysicsWorld::CreateFixture(Collider2D& c) {
    GameObject& object = c.gameObject();
    Rigidbody2D* rb = NearestBody(c);
    b2Body* body;
    ColliderPose pose;
    if (rb) {
        body = rb->body;
        const GameObject& bodyObject = rb->gameObject();
        pose = c.PoseRelativeTo(bodyObject.Position().XY(), bodyObject.Rotation());
    } else {
        body = TakeStaticRoom(c);
        c.ownStaticBody = body;
        ++staticChanges;
        pose = c.PoseRelativeTo({0, 0}, 0);
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (c.shapeKind == Collider2D::Shape::Box) {
        float hx = pose.halfSize.x, hy = pose.halfSize.y;
        if (hx < kMinFixtureExtent || hy < kMinFixtureExtent)
            logging::Writef(LogLevel::Warn, "collider of \"%s\" has size %g x %g; using the smallest Box2D allows",
                            object.name.c_str(), 2 * hx, 2 * hy);
        box.SetAsBox(std::max(hx, kMinFixtureExtent), std::max(hy, kMinFixtureExtent), ToB2(pose.centre),
                     pose.angleDegrees * kDegreesToRadians);
        def.shape = &box;
    } else {
        if (pose.radius < kMinFixtureExtent)
            logging::Writef(LogLevel::Warn, "collider of \"%s\" has radius %g; using the smallest Box2D allows",
                            object.name.c_str(), pose.radius);
        circle.m_radius = std::max(pose.radius, kMinFixtureExtent);
        circle.m_p = ToB2(pose.centre);
        def.shape = &circle;
    }
    def.density = 1;
    def.friction = 0;  // tanks slide along walls; their speed is set, not pushed
    def.restitution = 0;
    def.isSensor = c.trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.filterLayer = ValidLayer(object.layer);
    // Before the fixture joins the broad phase, which asks the contact filter about its pairs.
    if (c.probe) {
        c.probing = true;
        c.probeSlot = probes.size();
        probes.push_back({&c, {}});
    }
    c.fixture = body->CreateFixture(&def);
    pairsSoughtAtStart = true;
    bodyBoundsStale = true;
    if (c.ownStaticBody) grid->Insert(c.fixture);
    c.ownerBody = rb;
    c.builtPose = pose;
    c.seenVersion = object.TransformVersion();
}

b2Body* PhysicsWorld::TakeStaticRoom(Collider2D& c) {
    // The newest share with room, else a new one. Box2D walks every body several times a step,
    // so a field's thousand tiles share a few dozen bodies; a share stays small, as removing a
    // fixture searches its body's list.
    if (openShare >= staticShares.size() || staticShares[openShare].fixtures >= kFixturesPerShare) {
        openShare = staticShares.size();
        for (size_t i = 0; i < staticShares.size(); ++i)
            if (!staticShares[i].body) {
                openShare = i;
                break;
            }
        if (openShare == staticShares.size()) staticShares.emplace_back();
        b2BodyDef def;
        def.type = b2_staticBody;
        staticShares[openShare] = {world->CreateBody(&def), 0};
    }
    ++staticShares[openShare].fixtures;
    c.staticShare = openShare;
    return staticShares[openShare].body;
}

void PhysicsWorld::GiveBackStaticRoom(size_t share) {
    StaticShare& s = staticShares[share];
    if (--s.fixtures > 0 || share == openShare) return;
    world->DestroyBody(s.body);
    s.body = nullptr;
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (!c.fixture) return;
    if (c.insideProbes > 0) LeaveProbes(c);
    if (c.probing) {
        EmptyProbe(c);
        if (c.probeSlot + 1 != probes.size()) {
            probes[c.probeSlot] = std::move(probes.back());
            probes[c.probeSlot].collider->probeSlot = c.probeSlot;
        }
        probes.pop_back();
        c.probing = false;
    }
    // Touching contacts end here and are recorded as exits for the next delivery.
    if (c.ownStaticBody) {
        grid->Remove(c.fixture);
        c.ownStaticBody->DestroyFixture(c.fixture);
        GiveBackStaticRoom(c.staticShare);
        ++staticChanges;
    } else {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        bodyBoundsStale = true;
    }
    c.fixture = nullptr;
    c.ownStaticBody = nullptr;
    c.ownerBody = nullptr;
}

GameObject* PhysicsWorld::BodyNamed(std::string_view name) const {
    GameObject* first = nullptr;
    for (const Rigidbody2D* rb : bodies) {
        GameObject& o = rb->gameObject();
        if (o.name == name && o.activeInHierarchy() && (!first || o.ListIndex() < first->ListIndex())) first = &o;
    }
    return first;
}

int PhysicsWorld::BodiesNamed(std::string_view name) const {
    int count = 0;
    for (const Rigidbody2D* rb : bodies)
        if (const GameObject& o = rb->gameObject(); o.name == name && o.activeInHierarchy()) ++count;
    return count;
}

// ---- Probes ----------------------------------------------------------------------------------

void PhysicsWorld::EmptyProbe(Collider2D& c) {
    // Its contacts end here, as a sensor's would, and are delivered after the next step.
    Probe& probe = probes[c.probeSlot];
    for (Collider2D* other : probe.inside) {
        recorder->RecordTrigger(c, *other, false);
        --other->insideProbes;
    }
    probe.inside.clear();
}

void PhysicsWorld::LeaveProbes(Collider2D& c) {
    for (Probe& probe : probes) {
        auto at = std::find(probe.inside.begin(), probe.inside.end(), &c);
        if (at == probe.inside.end()) continue;
        probe.inside.erase(at);
        recorder->RecordTrigger(*probe.collider, c, false);
        if (--c.insideProbes == 0) return;
    }
}

void PhysicsWorld::TypeChanged(Rigidbody2D& rb) {
    bodyBoundsStale = true;  // a body made static is synchronized where it stands
    // Box2D ended the body's contacts (their exits are recorded) and touched its proxies, whose
    // pairs it finds at its next search: at the next step's start if something asks for one by
    // then, else at the end of that step, so that they begin a step later. The probes follow.
    for (b2Fixture* f = rb.body->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = ColliderOf(f);
        if (!c) continue;
        if (c->insideProbes > 0) LeaveProbes(*c);
        if (c->probing) EmptyProbe(*c);
        c->pairsWaitStep = stepsTaken;
    }
}

void PhysicsWorld::UpdateProbes() {
    // What the probe's contacts would say if Box2D kept them: it tests them at a step's start,
    // with the bodies where the step finds them, before anything moves. A pair needs two bodies,
    // a dynamic one among them and the contact filter's consent; two probes are paired once, by
    // the older.
    auto inCreationOrder = [](const Collider2D* a, const Collider2D* b) {
        return a->CreationOrder() < b->CreationOrder();
    };
    for (Probe& probe : probes) {
        Collider2D& c = *probe.collider;
        const b2Fixture* own = c.fixture;
        const b2Body* body = own->GetBody();
        const b2Transform& xf = body->GetTransform();
        const bool dynamic = body->GetType() == b2_dynamicBody;
        const b2AABB& bounds = own->GetAABB(0);
        std::vector<Collider2D*>& now = probeFound;
        now.clear();
        for (b2Fixture* f : Candidates(bounds)) {
            Collider2D* other = ColliderOf(f);
            const b2Body* otherBody = f->GetBody();
            if (!other || otherBody == body || (!dynamic && otherBody->GetType() != b2_dynamicBody) ||
                (other->probing && other->CreationOrder() < c.CreationOrder()) || !recorder->MayMeet(c, *other))
                continue;
            if (OverlapQuery::Meet(*own->GetShape(), xf, *f->GetShape(), otherBody->GetTransform()))
                now.push_back(other);
        }
        std::sort(now.begin(), now.end(), inCreationOrder);
        std::vector<Collider2D*>& before = probe.inside;
        if (!pairsSoughtAtStart) {
            // Pairs Box2D has not found yet (TypeChanged, FilterChangedLayers) begin at the next step.
            std::erase_if(now, [&](Collider2D* other) {
                return (c.pairsWaitStep == stepsTaken || other->pairsWaitStep == stepsTaken) &&
                       !std::binary_search(before.begin(), before.end(), other, inCreationOrder);
            });
        }
        // Both lists in creation order: one pass finds who came and who went.
        size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && inCreationOrder(before[i], now[j]))) {
                recorder->RecordTrigger(c, *before[i], false);
                --before[i]->insideProbes;
                ++i;
            } else if (i == before.size() || inCreationOrder(now[j], before[i])) {
                recorder->RecordTrigger(c, *now[j], true);
                ++now[j]->insideProbes;
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        before.swap(now);
    }
}

template <class Visit>
bool PhysicsWorld::AnyCandidate(const b2AABB& bounds, Visit&& visit) {
    if (grid->Any(bounds, visit)) return true;
    if (bodyBoundsStale) {
        bodyBoundsStale = false;
        bodyBounds.clear();
        for (Rigidbody2D* rb : bodies) {
            const b2Fixture* f = rb->body->GetFixtureList();
            if (!f) continue;
            b2AABB box = f->GetAABB(0);
            for (f = f->GetNext(); f; f = f->GetNext()) box.Combine(f->GetAABB(0));
            bodyBounds.push_back({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, rb->body});
        }
    }
    for (const BodyBounds& b : bodyBounds) {
        if (b.lowerX > bounds.upperBound.x || b.lowerY > bounds.upperBound.y || bounds.lowerBound.x > b.upperX ||
            bounds.lowerBound.y > b.upperY)
            continue;
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
            if (b2TestOverlap(f->GetAABB(0), bounds) && visit(f)) return true;
    }
    return false;
}

const std::vector<b2Fixture*>& PhysicsWorld::Candidates(const b2AABB& bounds) {
    candidates.clear();
    AnyCandidate(bounds, [this](b2Fixture* f) {
        candidates.push_back(f);
        return false;
    });
    return candidates;
}

const std::vector<b2Fixture*>& PhysicsWorld::Candidates(const b2Shape& shape, const b2Transform& transform) {
    b2AABB bounds;
    shape.ComputeAABB(&bounds, transform, 0);
    return Candidates(bounds);
}

// ---- Step ------------------------------------------------------------------------------------

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    const GameObject& object = rb.gameObject();
    if (object.TransformVersion() == rb.seenVersion) return;
    rb.seenVersion = object.TransformVersion();
    b2Transform xf = TransformOf(object);
    rb.body->SetTransform(xf.p, xf.q.GetAngle());
    rb.body->SetAwake(true);
    pairsSoughtAtStart = true;
    bodyBoundsStale = true;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    const GameObject& object = c.gameObject();
    if (object.TransformVersion() == c.seenVersion) return;
    c.seenVersion = object.TransformVersion();
    ColliderPose pose;
    if (c.ownStaticBody) {
        // A static collider's fixture lies where it is on the field: a move builds it again.
        ++staticChanges;
        pose = c.PoseRelativeTo({0, 0}, 0);
    } else {
        const GameObject& bodyObject = c.ownerBody->gameObject();
        pose = c.PoseRelativeTo(bodyObject.Position().XY(), bodyObject.Rotation());
    }
    // Scale changes, a child collider moved against its body, or a static collider moved at all.
    if (c.ownStaticBody ? !(pose == c.builtPose) : !SamePose(pose, c.builtPose)) Rebuild(c);
}

void PhysicsWorld::SyncTransforms() {
    if (GameObject::TransformEpoch() == syncedEpoch) return;
    syncedEpoch = GameObject::TransformEpoch();
    if (!engine) return;  // nothing in the world yet
    // Only what moved, in the order of the world's lists, as a walk over all of them would meet
    // them: the order of Box2D's moves decides the order of its contacts, and so the battle.
    engine->TakeMovedObjects(movedObjects);
    movedBodies.clear();
    movedColliders.clear();
    for (GameObject* object : movedObjects)
        for (const auto& component : object->Components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && rb->attachedWorld == this && rb->body)
                movedBodies.push_back(rb);
            else if (auto* c = dynamic_cast<Collider2D*>(component.get()); c && c->attachedWorld == this && c->fixture)
                movedColliders.push_back(c);
        }
    std::sort(movedBodies.begin(), movedBodies.end(),
              [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->joinOrder < b->joinOrder; });
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->registryIndex < b->registryIndex; });
    syncedItems += movedBodies.size() + movedColliders.size();
    for (Rigidbody2D* rb : movedBodies) SyncBody(*rb);
    // A rebuilt fixture keeps its collider's place in the list, so the order holds throughout.
    for (Collider2D* c : movedColliders) SyncCollider(*c);
}

void PhysicsWorld::FilterChangedLayers() {
    bool matrixChanged = layers.Version() != filteredMatrixVersion;
    if (!matrixChanged && GameObject::Layer::Changes() == filteredLayerChanges) return;
    filteredMatrixVersion = layers.Version();
    filteredLayerChanges = GameObject::Layer::Changes();
    for (Collider2D* c : colliders) {
        int layer = ValidLayer(c->gameObject().layer);
        if (!matrixChanged && layer == c->filterLayer) continue;
        if (c->ownStaticBody) ++staticChanges;
        c->filterLayer = layer;
        c->fixture->Refilter();
        // Box2D finds the pairs a new layer allows only at its next search for pairs.
        c->pairsWaitStep = stepsTaken;
    }
}

void PhysicsWorld::FixedStep(double stepSeconds) {
    SyncTransforms();
    FilterChangedLayers();
    for (Rigidbody2D* rb : bodies) rb->stepFrom = FromB2(rb->body->GetPosition());
    UpdateProbes();
    stepping = true;
    world->Step(static_cast<float>(stepSeconds), kVelocityIterations, kPositionIterations);
    stepping = false;
    pairsSoughtAtStart = false;
    bodyBoundsStale = true;
    ++stepsTaken;
    WriteBack();
    recorder->TakeEvents(delivering);
    Deliver(delivering);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies) {
        if (rb->type == BodyType::Static) continue;
        GameObject& object = rb->gameObject();
        b2Vec2 p = rb->body->GetPosition();
        Vec3 current = object.Position();
        if (current.x != p.x || current.y != p.y) object.SetPositionFromSimulation({p.x, p.y, current.z});
    }
    // Writing a parent moves its children's transforms too; none of that is a teleport.
    // A body's colliders are its fixtures: the static ones of the field are not visited.
    for (Rigidbody2D* rb : bodies) {
        rb->seenVersion = rb->gameObject().TransformVersion();
        rb->stepTo = FromB2(rb->body->GetPosition());
        for (b2Fixture* f = rb->body->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = ColliderOf(f); c && c->ownerBody) c->seenVersion = c->gameObject().TransformVersion();
    }
    syncedEpoch = GameObject::TransformEpoch();
    // The moves noted meanwhile were the simulation's own.
    if (engine) engine->TakeMovedObjects(movedObjects);
}

// Example: a step took a body from x = 2 to x = 3 and stepFraction is 0.25. still is 0.75, the
// offset is (2 - 3) * 0.75 = -0.75, and the object is drawn at 2.25.
void PhysicsWorld::BeforeRender(double stepFraction) {
    const float still = static_cast<float>(1 - stepFraction);
    for (Rigidbody2D* rb : bodies) {
        GameObject& object = rb->gameObject();
        Vec2 offset;
        if (rb->type != BodyType::Static && rb->stepFrom != rb->stepTo) {
            const Vec2 at = object.Position().XY();
            // Moved by game code since the step (a snap to the grid, a respawn): drawn where it is.
            if (std::fabs(at.x - rb->stepTo.x) <= kPoseTolerance && std::fabs(at.y - rb->stepTo.y) <= kPoseTolerance)
                offset = (rb->stepFrom - rb->stepTo) * still;
        }
        // Set for every body on every call, also when there is nothing to blend, so an offset from
        // an earlier frame cannot linger.
        object.SetDrawOffset(offset);
    }
}

// ---- Contact delivery ------------------------------------------------------------------------

void PhysicsWorld::Deliver(std::vector<ContactEvent>& events) {
    // Callbacks may remove colliders; that records exits, which wait for the next step.
    for (const ContactEvent& event : events) {
        Collider2D* a = event.first.Get();
        Collider2D* b = event.second.Get();
        if (!a || !b) continue;
        DeliverTo(event, *a, *b);
        // Looked up again because the callbacks just run may have destroyed either collider; the
        // second side is told only if both still exist.
        a = event.first.Get();
        b = event.second.Get();
        if (a && b) DeliverTo(event, *b, *a);
    }
}

void PhysicsWorld::DeliverTo(const ContactEvent& event, Collider2D& self, Collider2D& other) {
    GameObject& object = self.gameObject();
    if (!object.activeInHierarchy()) return;
    ObjectRef objectRef(object);
    ComponentRef<Collider2D> selfRef(self), otherRef(other);
    const Collision2D collision{.collider = &other,
                                .ownCollider = &self,
                                .gameObject = &other.gameObject(),
                                .rigidbody = other.attachedRigidbody(),
                                .tag = other.gameObject().tag,
                                .layer = other.gameObject().layer,
                                .point = event.point};
    // The count is fixed before the first callback, so a component added by one of them does not
    // hear this event. Indexing anew each time, rather than holding an iterator, tolerates the
    // list growing or shrinking meanwhile.
    const size_t count = object.Components().size();
    for (size_t i = 0; i < count; ++i) {
        // DestroyImmediate is not for callbacks, but must not crash here either.
        if (!objectRef || !selfRef || !otherRef || i >= object.Components().size()) return;
        Component& component = *object.Components()[i];
        switch (event.kind) {
            case ContactEvent::Kind::CollisionEnter: component.OnCollisionEnter2D(collision); break;
            case ContactEvent::Kind::CollisionExit: component.OnCollisionExit2D(collision); break;
            case ContactEvent::Kind::TriggerEnter: component.OnTriggerEnter2D(other); break;
            case ContactEvent::Kind::TriggerExit: component.OnTriggerExit2D(other); break;
        }
    }
}

// ---- Queries ---------------------------------------------------------------------------------

Collider2D* PhysicsWorld::First(std::vector<Collider2D*>& results) {
    return results.empty() ? nullptr : results.front();
}

int PhysicsWorld::OverlapPoint(Vec2 point, const QueryFilter& filter, std::vector<Collider2D*>& results) {
    SyncTransforms();
    b2AABB bounds;
    bounds.lowerBound = bounds.upperBound = ToB2(point);
    return OverlapQuery::Point(Candidates(bounds), ToB2(point), filter, results);
}

int PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, const QueryFilter& filter,
                             std::vector<Collider2D*>& results) {
    SyncTransforms();
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f - kAreaTolerance, kMinQueryExtent),
                 std::max(std::fabs(size.y) * 0.5f - kAreaTolerance, kMinQueryExtent));
    box.m_radius = 0;
    b2Transform xf(ToB2(centre), b2Rot(angleDegrees * kDegreesToRadians));
    return OverlapQuery::Shape(Candidates(box, xf), box, xf, filter, OverlapQuery::Contact::Area, nullptr, nullptr,
                               results);
}

int PhysicsWorld::OverlapCircle(Vec2 centre, float radius, const QueryFilter& filter,
                                std::vector<Collider2D*>& results) {
    SyncTransforms();
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius) - kAreaTolerance, kMinQueryExtent);
    b2Transform xf(ToB2(centre), b2Rot(0));
    return OverlapQuery::Shape(Candidates(circle, xf), circle, xf, filter, OverlapQuery::Contact::Area, nullptr,
                               nullptr, results);
}

int PhysicsWorld::OverlapCollider(const Collider2D& collider, const QueryFilter& filter,
                                  std::vector<Collider2D*>& results) {
    results.clear();
    SyncTransforms();
    if (!collider.fixture) return 0;
    const b2Body* body = collider.fixture->GetBody();
    const b2Shape& shape = *collider.fixture->GetShape();
    return OverlapQuery::Shape(Candidates(shape, body->GetTransform()), shape, body->GetTransform(), filter,
                               OverlapQuery::Contact::Skin, collider.ownStaticBody ? nullptr : body, collider.fixture,
                               results);
}

bool PhysicsWorld::OverlapsAny(const Collider2D& collider, const QueryFilter& filter) {
    SyncTransforms();
    if (!collider.fixture) return false;
    const b2Body* body = collider.fixture->GetBody();
    const b2Body* exclude = collider.ownStaticBody ? nullptr : body;
    const b2Shape& shape = *collider.fixture->GetShape();
    const b2Transform& xf = body->GetTransform();
    b2AABB bounds;
    shape.ComputeAABB(&bounds, xf, 0);
    // The first that meets will do, wherever it lies.
    return AnyCandidate(bounds, [&](b2Fixture* f) {
        const Collider2D* other = ColliderOf(f);
        return other && f != collider.fixture && f->GetBody() != exclude && OverlapQuery::Passes(*other, filter) &&
               OverlapQuery::Meet(shape, xf, *f->GetShape(), f->GetBody()->GetTransform());
    });
}

bool PhysicsWorld::ColliderBoxes(const QueryFilter& filter, std::vector<ColliderBox>& out) {
    out.clear();
    SyncTransforms();
    for (Collider2D* c : colliders) {
        if (!c->fixture || !OverlapQuery::Passes(*c, filter)) continue;
        const b2Shape::Type type = c->fixture->GetType();
        const auto* polygon =
            type == b2Shape::e_polygon ? static_cast<const b2PolygonShape*>(c->fixture->GetShape()) : nullptr;
        // One circle, or one polygon without four corners, fails the whole call, and the boxes
        // gathered so far are thrown away.
        if (!polygon || polygon->m_count != 4) {
            out.clear();
            return false;
        }
        // From the corners where the body is now, as an area query tests them: the fixture's
        // own bounds carry the skin and, on a moving body, the sweep of its last step.
        const b2Transform& xf = c->fixture->GetBody()->GetTransform();
        b2Vec2 lo = b2Mul(xf, polygon->m_vertices[0]), hi = lo;
        for (int i = 1; i < 4; ++i) {
            const b2Vec2 v = b2Mul(xf, polygon->m_vertices[i]);
            lo = b2Min(lo, v);
            hi = b2Max(hi, v);
        }
        // Only a box on the axes is its bounds: each corner lies on two of them.
        for (int i = 0; i < 4; ++i) {
            // A square of half size 1 turned by 45 degrees has bounds of about -1.41 to 1.41. Its
            // corner at (1.41, 0) lies on an x bound but on no y bound, so the call fails. Turned
            // by 90 degrees, all four corners pass.
            const b2Vec2 v = b2Mul(xf, polygon->m_vertices[i]);
            const bool onX = std::fabs(v.x - lo.x) < 1e-5f || std::fabs(v.x - hi.x) < 1e-5f;
            const bool onY = std::fabs(v.y - lo.y) < 1e-5f || std::fabs(v.y - hi.y) < 1e-5f;
            if (!onX || !onY) {
                out.clear();
                return false;
            }
        }
        out.push_back({c, FromB2(lo), FromB2(hi)});
    }
    return true;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask, float minDepth, float maxDepth) {
    // The forms that return one collider share scratch, so they reuse its memory; only the pointer
    // leaves, and the next such call may overwrite the list. Triggers are included.
    OverlapPoint(point, QueryFilter{layerMask, true, minDepth, maxDepth}, scratch);
    return First(scratch);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask, float minDepth, float maxDepth) {
    // The "All" forms fill a list of their own, so the caller can keep it across later queries, at
    // the price of an allocation.
    std::vector<Collider2D*> out;
    OverlapPoint(point, QueryFilter{layerMask, true, minDepth, maxDepth}, out);
    return out;
}

Collider2D* PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float angleDegrees, uint32_t layerMask, float minDepth,
                                     float maxDepth) {
    OverlapBox(centre, size, angleDegrees, QueryFilter{layerMask, true, minDepth, maxDepth}, scratch);
    return First(scratch);
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vec2 centre, Vec2 size, float angleDegrees, uint32_t layerMask,
                                                     float minDepth, float maxDepth) {
    std::vector<Collider2D*> out;
    OverlapBox(centre, size, angleDegrees, QueryFilter{layerMask, true, minDepth, maxDepth}, out);
    return out;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, float minDepth, float maxDepth) {
    OverlapCircle(centre, radius, QueryFilter{layerMask, true, minDepth, maxDepth}, scratch);
    return First(scratch);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask, float minDepth,
                                                        float maxDepth) {
    std::vector<Collider2D*> out;
    OverlapCircle(centre, radius, QueryFilter{layerMask, true, minDepth, maxDepth}, out);
    return out;
}

}  // namespace iv
