// Component: a behaviour attached to a scene object, with the engine's lifecycle calls.
//
// Order for one component: Awake (inside Instantiate or the scene load, after every field the
// template sets), OnEnable (when enabled and its object active), Start (once, before its first
// Update), then Update / FixedUpdate / LateUpdate while enabled and active, OnDisable, OnDestroy.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/RecycledAllocator.h"
#include "platform/core/RecycledMemory.h"
#include "platform/core/Refs.h"
#include "platform/core/Vec.h"
#include "platform/time/Routine.h"

namespace iv {

class Engine;
class GameObject;
class Collider2D;
struct Collision2D;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Made in recycled blocks, as objects are (GameObject.h); the virtual destructor gives the
    // size of the kind being removed.
    static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledMemory::GiveBack(block, size); }

    // Lifecycle, called by the engine only.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A kind of component that does not override one of these reaches the empty one here once;
    // the engine calls it no more (most of a field's components only draw or collide).
    virtual void Update() { updates = false; }
    virtual void FixedUpdate() { fixedUpdates = false; }
    virtual void LateUpdate() { lateUpdates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A child of its object was marked for removal (Engine::Destroy), while the object itself
    // stays: a whole made of parts hears it at once instead of looking at its parts each frame.
    virtual void OnChildLeaving() {}
    // Physics callbacks, delivered after the step that produced them.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    GameObject& gameObject() const { return *owner; }
    Engine& engine() const;
    bool enabled() const { return isEnabled; }
    // Calls OnEnable / OnDisable when the change is visible (object active, component awake).
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsBeingDestroyed() const { return destroyPending; }
    Handle RawHandle() const { return selfHandle; }
    // 1, 2, ... in the order the engine's components were added: its own count, so two engines in
    // one process each keep theirs.
    uint64_t AttachOrder() const { return attachOrder; }

    // Named operations: the names that scheduled calls, UI bindings and SendMessage use. A null
    // operation removes the name. A call by a name that nothing answers is reported
    // (platform/core/Unanswered.h).
    // Names are views: a call with a long literal name makes no text of it.
    void Bind(std::string_view name, std::function<void()> operation);
    bool HasBound(std::string_view name) const { return bound.find(name) != bound.end(); }
    bool CallBound(std::string_view name);

    // Scheduled calls on game time (a time scale of 0 freezes them). The name must be bound, or
    // the operation is given here and bound under that name.
    void Invoke(std::string_view name, double delaySeconds);
    void Invoke(std::string_view name, double delaySeconds, std::function<void()> operation);
    void InvokeRepeating(std::string_view name, double delaySeconds, double rateSeconds);
    void InvokeRepeating(std::string_view name, double delaySeconds, double rateSeconds,
                         std::function<void()> operation);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Timed routines run until they finish, are stopped, or their object is deactivated or gone.
    // The routine runs at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Shortcuts to the owning object and the engine.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    const std::string& name() const;
    const std::string& tag() const;
    template <class T>
    T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class ComponentRefBase;
    GameObject* owner = nullptr;
    Handle selfHandle;
    uint64_t attachOrder = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNotified = false;  // OnEnable delivered and OnDisable not yet
    bool destroyPending = false;
    bool tornDown = false;                                         // OnDisable / OnDestroy of its removal delivered
    size_t listIndex = 0;                                          // its place in the engine's component list
    bool updates = true, fixedUpdates = true, lateUpdates = true;  // its kind has them
    // Shared, so a call holds its operation alive through a rebinding without copying it. Names,
    // entries and operations sit in recycled blocks: a tank binds its calls each time it is born.
    using OperationName = std::basic_string<char, std::char_traits<char>, RecycledAllocator<char>>;
    struct NameOrder {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept { return a < b; }
    };
    using Operation = std::shared_ptr<const std::function<void()>>;
    std::map<OperationName, Operation, NameOrder, RecycledAllocator<std::pair<const OperationName, Operation>>> bound;
};

}  // namespace iv

#include "platform/core/GameObject.h"

namespace iv {
template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
}  // namespace iv
