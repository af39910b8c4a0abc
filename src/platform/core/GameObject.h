// GameObject: a node of a scene with name, tag, layer, active flag, transform and components.
// Objects are created and owned by the Engine; game code holds ObjectRef, never owning pointers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RecycledMemory.h"
#include "platform/core/Refs.h"
#include "platform/core/Vec.h"

namespace iv {

class Component;
class Engine;

class GameObject {
public:
    GameObject(Engine& engine, std::string_view name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // A battle makes objects many times a second: each is made in a block a spent one gave back
    // (platform/core/RecycledMemory.h), and its name and lists take over the buffers of a spent
    // object's, so a new shot or explosion allocates nothing once a battle is under way.
    static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledMemory::GiveBack(block, size); }

    Engine& engine() const { return *world; }

    std::string name;
    std::string tag = "Untagged";
    // 0 .. 31, names and collision rules live in the physics layer table. Read and set as an int;
    // every change is counted, so the physics re-filters only after one, not by asking each of a
    // field's colliders every step.
    class Layer {
    public:
        Layer() = default;
        Layer(const Layer&) = default;
        Layer& operator=(const Layer& other) { return *this = other.value; }
        Layer& operator=(int v) {
            if (v != value) {
                value = v;
                ++changes;
            }
            return *this;
        }
        operator int() const { return value; }
        // Moves on at every change of any object's layer (in any engine).
        static uint64_t Changes() { return changes; }

    private:
        int value = 0;
        inline static uint64_t changes = 0;
    };
    Layer layer;

    // Active flag of this object alone; the object runs only when it and every ancestor is active.
    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Transform. Positions are world units; rotation is degrees about z; scale is local.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Vec2 LocalScale() const { return localScale; }
    void SetLocalScale(Vec2 s);
    Vec2 LossyScale() const;
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees);
    float Rotation() const;
    // Bumped whenever game code moves this object, so physics can tell a teleport from its own
    // write-back.
    uint32_t TransformVersion() const { return transformVersion; }
    // Bumped whenever any object's transform changes, so physics queries can skip checking every
    // body when nothing has moved since the last sync.
    static uint64_t TransformEpoch() { return transformEpoch; }
    // Used by the physics bridge to write a body's position back without counting as a teleport.
    void SetPositionFromSimulation(Vec3 p);
    // Counted by the physics bridge for each of its bodies and colliders on the object: the moves
    // of a watched object (its own or an ancestor's) are noted with the engine
    // (Engine::TakeMovedObjects), so physics brings up to date only what moved instead of
    // checking every body before every query.
    void WatchMoves(bool watch) { moveWatchers += watch ? 1 : -1; }
    // Counted by each static sprite renderer on the object: a change of where a watched object
    // is drawn (its pose, or its own or an ancestor's draw offset) is noted with the engine
    // (Engine::TakeDrawMovedObjects), so the renderer need not look at its still sprites.
    void WatchDraws(bool watch) { drawWatchers += watch ? 1 : -1; }
    // Bumped whenever the object's place in the world changes, by game code, a parent or the
    // simulation alike; the renderer keeps what it worked out for a sprite while it stays.
    uint32_t PoseVersion() const { return poseVersion; }
    // Where the object is drawn relative to where it is. Physics sets it on bodies between
    // steps (their place interpolated between the last two steps); only drawing reads it.
    Vec2 DrawOffset() const { return drawOffset; }
    void SetDrawOffset(Vec2 offset);
    // Bumped whenever where the object is drawn may change: its pose, or its own or an
    // ancestor's draw offset. A sprite's renderer reads this one number instead of the chain.
    uint32_t DrawVersion() const { return drawVersion; }
    // Where the object is drawn: Position plus its own and its ancestors' draw offsets.
    Vec3 DrawnPosition() const;

    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    // Re-parents; by default the world position stays where it was.
    void SetParent(GameObject* newParent, bool keepWorldPosition = true);
    GameObject* Root();
    // Direct child by name, or nullptr.
    GameObject* FindChild(const std::string& childName) const;
    // Any descendant by name, depth first, or nullptr.
    GameObject* FindDescendant(const std::string& descendantName) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the operation bound under this name on every component of the object.
    bool SendMessage(const std::string& operation);

    bool IsBeingDestroyed() const { return destroyPending; }
    // Position in the engine's object list, which keeps creation order; for ordering only.
    size_t ListIndex() const { return slot; }
    bool IsPersistent() const { return persistent; }
    Handle RawHandle() const { return selfHandle; }
    // The engine's LayoutEpoch at the last change to this object's tree: an object made, removed,
    // switched on or off or re-parented beneath it, a component added or removed on it or beneath
    // it. A canvas reads it to keep its walk while objects come and go elsewhere in the world.
    uint64_t TreeEpoch() const { return treeEpoch; }

private:
    friend class Engine;
    void AttachComponent(std::unique_ptr<Component> component);
    void AdoptChild(GameObject& child);
    void MarkTransformChanged();
    void MarkDrawChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : children) child->CollectInChildren<T>(out, includeInactive);
    }

    Engine* world;
    Handle selfHandle;
    size_t slot = 0;  // index in the engine's object list
    bool active = true;
    bool destroyPending = false;
    bool tearingDown = false;  // its removal is under way; a second one waits for it
    bool persistent = false;
    uint64_t treeEpoch = 0;
    Vec3 localPosition;
    Vec2 localScale{1, 1};
    float localRotation = 0;
    uint32_t transformVersion = 0;
    uint32_t poseVersion = 0;
    uint32_t drawVersion = 0;
    // The world position as last worked out; every change of this object's or an ancestor's
    // transform passes MarkTransformChanged, which forgets it. Physics, drawing and the state
    // hash ask for positions many times a step, and each answer walked every parent.
    mutable Vec3 worldPosition;
    mutable bool worldPositionKnown = false;
    Vec2 drawOffset;
    int moveWatchers = 0;
    bool moveNoted = false;  // in the engine's list of moved objects
    int drawWatchers = 0;
    bool drawMoveNoted = false;  // in the engine's list of objects drawn elsewhere
    void NoteDrawMoved();
    inline static uint64_t transformEpoch = 0;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace iv
