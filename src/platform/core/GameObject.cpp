/*
 * Keeps a scene node's tree links, transform and components, and reports to the engine what it
 * must act on: activity, parentage, new components and watched moves. Transform setters store
 * local values and then pass through MarkTransformChanged, which bumps counters and drops cached
 * positions down the whole subtree; Position works the world value out again from the parents when
 * asked. The object enters the handle table at construction and leaves it first at destruction.
 * Buffers of names and lists go round through per-thread pools, which TakeKept draws from and
 * GiveBack fills.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Unanswered.h"

namespace iv {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A positive angle turns x towards y: (1, 0) by 90 degrees gives about (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The names and lists of spent objects, kept with their buffers for the next objects; every
// name buffer holds a tank's or a shot's name, and a list a few components or children. They
// belong to the thread that removed their object; whatever comes back after the thread's kept
// ones are gone (a static object destroyed late) is simply freed.
constexpr size_t kNameCapacity = 47, kListCapacity = 8, kMostKept = 4096;

struct Kept {
    std::vector<std::string> names;
    std::vector<std::vector<std::unique_ptr<Component>>> componentLists;
    std::vector<std::vector<GameObject*>> childLists;
    ~Kept();
};
// A plain bool has no destructor, so it can still be read after kept is gone at thread end, and it
// keeps TakeKept and GiveBack away from the destroyed lists.
thread_local bool keptGone = false;
thread_local Kept kept;
Kept::~Kept() { keptGone = true; }

template <class C>
C TakeKept(std::vector<C>& from, size_t capacity) {
    C item;
    if (!keptGone && !from.empty()) {
        item = std::move(from.back());
        from.pop_back();
    }
    if (item.capacity() < capacity) item.reserve(capacity);
    return item;
}

template <class C>
void GiveBack(std::vector<C>& to, C& item) {
    // A list that never held anything has no buffer worth keeping. A refused buffer stays with the
    // item and is freed along with it.
    if (keptGone || item.capacity() == 0 || to.size() >= kMostKept) return;
    item.clear();
    if (to.capacity() == 0) to.reserve(kMostKept);  // once: the list of kept ones never grows later
    to.push_back(std::move(item));
}
}  // namespace

ObjectRef::ObjectRef(const GameObject* object) {
    if (object) handle = object->RawHandle();
}

GameObject::GameObject(Engine& engine, std::string_view objectName)
    : name(TakeKept(kept.names, kNameCapacity)),
      world(&engine),
      components(TakeKept(kept.componentLists, kListCapacity)) {
    name.assign(objectName);
    selfHandle = HandleTable::Instance().Add(this);
}

GameObject::~GameObject() {
    // The handle goes before the components, so looking it up while they are being destroyed
    // already gives null.
    HandleTable::Instance().Remove(selfHandle);
    components.clear();  // first, as before: a component's end may still read its object's name
    GiveBack(kept.componentLists, components);
    GiveBack(kept.childLists, children);
    GiveBack(kept.names, name);
}

void GameObject::AdoptChild(GameObject& child) {
    if (children.capacity() == 0) children = TakeKept(kept.childLists, kListCapacity);
    children.push_back(&child);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    // Read before the flag flips, because the engine is told the old state of the whole chain:
    // under an inactive parent the object was off and stays off.
    bool was = activeInHierarchy();
    active = value;
    world->OnActiveChanged(*this, was);
}

void GameObject::MarkTransformChanged() {
    ++transformVersion;
    ++poseVersion;
    ++drawVersion;
    ++transformEpoch;
    worldPositionKnown = false;
    if (moveWatchers > 0 && !moveNoted) {
        moveNoted = true;
        world->NoteMoved(*this);
    }
    if (drawWatchers > 0) NoteDrawMoved();
    // Goes down even where a child's position is already forgotten, since the child's counters and
    // move notes must still follow this change.
    for (auto* child : children) child->MarkTransformChanged();
}

void GameObject::NoteDrawMoved() {
    if (drawMoveNoted) return;
    drawMoveNoted = true;
    world->NoteDrawMoved(*this);
}

void GameObject::SetDrawOffset(Vec2 offset) {
    // Set on every body each frame, and on most of them to what it already was.
    if (offset.x == drawOffset.x && offset.y == drawOffset.y) return;
    drawOffset = offset;
    MarkDrawChanged();
}

// Leaves the transform and pose counters and the cached position alone: an offset changes only
// where things are drawn, but descendants inherit it through DrawnPosition.
void GameObject::MarkDrawChanged() {
    ++drawVersion;
    if (drawWatchers > 0) NoteDrawMoved();
    for (auto* child : children) child->MarkDrawChanged();
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPosition = p;
    MarkTransformChanged();
}

// Scales the local offset, turns it, then adds the parent's position. With a parent at (10, 0),
// scale 2 and rotation 90, local (3, 0) becomes (6, 0), then (0, 6), and the result is (10, 6).
// Depth is only added, never scaled.
Vec3 GameObject::Position() const {
    if (!parent) return localPosition;
    if (worldPositionKnown) return worldPosition;
    Vec3 base = parent->Position();
    Vec2 scale = parent->LossyScale();
    Vec2 offset = Rotate({localPosition.x * scale.x, localPosition.y * scale.y}, parent->Rotation());
    worldPosition = {base.x + offset.x, base.y + offset.y, base.z + localPosition.z};
    worldPositionKnown = true;
    return worldPosition;
}

Vec3 GameObject::DrawnPosition() const {
    Vec3 p = Position();
    for (const GameObject* o = this; o; o = o->parent) {
        // Offsets are added as world units, neither scaled nor turned by the parents.
        p.x += o->drawOffset.x;
        p.y += o->drawOffset.y;
    }
    return p;
}

void GameObject::SetPosition(Vec3 p) {
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    // Undoes Position in reverse order: with the parent of that example, (10, 6) gives (0, 6),
    // turned back to (6, 0), divided to (3, 0). An axis of zero scale cannot be divided by and
    // gets local 0.
    Vec3 base = parent->Position();
    Vec2 scale = parent->LossyScale();
    Vec2 offset = Rotate({p.x - base.x, p.y - base.y}, -parent->Rotation());
    SetLocalPosition({scale.x != 0 ? offset.x / scale.x : 0, scale.y != 0 ? offset.y / scale.y : 0, p.z - base.z});
}

void GameObject::SetPositionFromSimulation(Vec3 p) {
    // Only this object's own transformVersion is put back. The pose and draw counters and the
    // epoch still advance, and children keep their bumped versions.
    uint32_t version = transformVersion;
    SetPosition(p);
    transformVersion = version;
}

void GameObject::SetLocalScale(Vec2 s) {
    localScale = s;
    MarkTransformChanged();
}

Vec2 GameObject::LossyScale() const {
    Vec2 s = localScale;
    // Multiplies axis by axis and takes no account of rotations between the levels.
    for (const GameObject* o = parent; o; o = o->parent) s = {s.x * o->localScale.x, s.y * o->localScale.y};
    return s;
}

void GameObject::SetLocalRotation(float degrees) {
    localRotation = degrees;
    MarkTransformChanged();
}

// A plain sum that is not wrapped: 350 under a parent at 20 gives 370.
float GameObject::Rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->parent) r += o->localRotation;
    return r;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent) return;
    for (GameObject* o = newParent; o; o = o->parent)
        if (o == this) return;  // would make a cycle
    // Position and active state must be read before the links change, as both depend on the old
    // parents. This local hides the member of the same name, hence this->world below.
    Vec3 world = Position();
    bool was = activeInHierarchy();
    GameObject* oldParent = parent;
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->AdoptChild(*this);
    this->world->OnParentChanged(oldParent, *this);
    // Only the position is kept; local scale and rotation stay as they are, so size and angle in
    // the world may change. Both branches reach MarkTransformChanged.
    if (keepWorldPosition)
        SetPosition(world);
    else
        MarkTransformChanged();
    if (was != activeInHierarchy()) this->world->OnActiveChanged(*this, was);
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent) o = o->parent;
    return o;
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto* child : children)
        if (child->name == childName) return child;
    return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& descendantName) const {
    for (auto* child : children) {
        if (child->name == descendantName) return child;
        // A child's whole subtree is searched before its next sibling, so a grandchild under the
        // first child wins over a second child of the same name.
        if (auto* found = child->FindDescendant(descendantName)) return found;
    }
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->owner = this;
    component->selfHandle = HandleTable::Instance().Add(component.get());
    // The component itself does not move when the list takes over its pointer, so this reference
    // stays good. Owner and handle are set before the engine hears of it.
    Component& ref = *component;
    components.push_back(std::move(component));
    world->OnComponentAttached(ref);
}

// CallBound stands left of the || so that it runs on every component, even after one has answered.
// Components added meanwhile are called too, as the size is read afresh each round.
bool GameObject::SendMessage(const std::string& operation) {
    bool any = false;
    // Index loop: an operation may add components.
    for (size_t i = 0; i < components.size(); ++i) any = components[i]->CallBound(operation) || any;
    if (!any) ReportUnanswered("SendMessage(\"" + operation + "\") on \"" + name + "\"");
    return any;
}

}  // namespace iv
