// Engine: owns the scene objects, the clocks, scheduled calls, routines, the random generator,
// the registered templates and scenes, and runs the frame loop.
//
// Frame order: input -> fixed steps (FixedUpdate, physics, contact callbacks) -> Update ->
// scheduled calls -> routines -> LateUpdate -> systems' LateFrame (tweens) -> BeforeRender
// (bodies placed for drawing between their last two steps) -> Render -> end-of-frame
// destruction -> pending scene load.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace iv {

// Builds a template's hierarchy under the root that Instantiate made for it. The root already
// carries the instance name; the builder adds components, fields and children.
using TemplateBuilder = std::function<void(GameObject& root)>;
// Builds a scene's objects; the engine has already removed the previous scene's objects.
using SceneBuilder = std::function<void(Engine& engine)>;

namespace detail {
// Each kind of system gets a small number of its own the first time it is named, so finding a
// system is an index, not a search by type name: systems are looked up many times a frame.
size_t NextSystemSlot();
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

struct EngineConfig {
    Clock* clock = nullptr;  // required; not owned
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Objects -----------------------------------------------------------------------------
    // A new empty object. Its components wake (Awake, OnEnable) as they are added, or, while a
    // template or scene is being built, all together once the build is done.
    GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
    // Builds a registered template as "<template>(Clone)" at a world position or under a parent
    // (at the parent's position). Returns null and logs when no such template exists.
    GameObject* Instantiate(const std::string& templateName, Vec3 position);
    // At the position the template itself gives its root.
    GameObject* Instantiate(const std::string& templateName);
    GameObject* Instantiate(const std::string& templateName, GameObject& parent);
    GameObject* Instantiate(const std::string& templateName, Vec3 position, GameObject& parent);
    // Whether Instantiate would find the template now (in the active scene).
    bool HasTemplate(const std::string& templateName) const { return FindTemplate(templateName) != nullptr; }
    void RegisterTemplate(const std::string& templateName, TemplateBuilder builder);
    // A template that only one scene sees, and that wins over a template of the same name while
    // that scene is active: two scenes may each have their own "Block_Brick".
    void RegisterSceneTemplate(const std::string& sceneName, const std::string& templateName, TemplateBuilder builder);

    // Removal at the end of this frame (or after delaySeconds of game time). The object keeps
    // working until then; handles read as null afterwards. Children go with their parent.
    void Destroy(GameObject& object, double delaySeconds = 0);
    void Destroy(Component& component);
    // Removal now; for the few places that cannot wait. Never from inside a physics callback.
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    // First active object with that exact name / tag, or nullptr.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Any object by name, active or not.
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects)
            if (o && o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects)
            if (o && o->activeInHierarchy())
                for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    // Every object, in creation order (including inactive ones and ones pending destruction).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    // Moves on whenever an object is made, marked for removal or removed, switched on or off or
    // re-parented, or a component is added or removed. While it stands still, a list of objects
    // picked from Objects() (and their components) is still whole and every pointer in it good.
    uint64_t LayoutEpoch() const { return layoutEpoch; }
    // The objects marked for removal this frame (Destroy, or a component of theirs), each at
    // least once; the end of the frame removes them and empties the list. Marks() counts every
    // marking, so a reader can tell that the list has grown.
    const std::vector<ObjectRef>& MarkedObjects() const { return markedObjects; }
    uint64_t Marks() const { return marks; }

    // ---- Scenes ------------------------------------------------------------------------------
    void RegisterScene(const std::string& sceneName, SceneBuilder builder);
    bool HasScene(const std::string& sceneName) const { return scenes.count(sceneName) > 0; }
    // Takes effect at the end of the frame; returns false (and logs) for an unknown scene.
    bool LoadScene(const std::string& sceneName);
    // Loads now, outside the frame loop (start-up and tests).
    bool LoadSceneNow(const std::string& sceneName);
    const std::string& ActiveScene() const { return activeScene; }
    // The scene that was active before this one; empty for the first.
    const std::string& PreviousScene() const { return previousScene; }
    // The scene LoadScene asked for, which loads at the end of this frame; empty for none.
    const std::string& PendingScene() const { return pendingScene; }
    // Frame number in which the active scene was loaded.
    int64_t SceneLoadedFrame() const { return sceneLoadedFrame; }

    // ---- Time, input, random -----------------------------------------------------------------
    const Time& time() const { return clocks; }
    void SetTimeScale(double scale) { clocks.timeScale = scale < 0 ? 0 : scale; }
    DateTime LocalNow() const { return clock->LocalNow(); }
    Clock& clockSource() const { return *clock; }
    Random& random() { return rng; }
    // Everything the clocks are made of but the frame count: what a battle played again in
    // another engine must start from to see the same times, bit for bit.
    struct ClockState {
        Time time;
        double lastClockSeconds = 0;
        double startClockSeconds = 0;
    };
    ClockState SavedClocks() const { return {clocks, lastClockSeconds, startClockSeconds}; }
    // Keeps this engine's frame count; everything else is the saved one's.
    void RestoreClocks(const ClockState& saved) {
        const int64_t frames = clocks.frameCount;
        clocks = saved.time;
        clocks.frameCount = frames;
        lastClockSeconds = saved.lastClockSeconds;
        startClockSeconds = saved.startClockSeconds;
    }
    InputState& input() { return inputState; }
    Scheduler& scheduler() { return schedule; }
    RoutineRunner& routines() { return routineRunner; }
    int targetFrameRate = 60;
    int sleepTimeout = 0;  // screen sleep time-out the game asked for; a setting of the device

    // ---- Systems -----------------------------------------------------------------------------
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        const size_t slot = detail::SystemSlot<T>();
        if (slot >= systemSlots.size()) systemSlots.resize(slot + 1, nullptr);
        systemSlots[slot] = system.get();
        systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        const size_t slot = detail::SystemSlot<T>();
        return slot < systemSlots.size() ? static_cast<T*>(systemSlots[slot]) : nullptr;
    }

    // ---- Frame loop --------------------------------------------------------------------------
    // Runs one frame with the time the clock has moved since the previous one.
    void Frame();
    int64_t FrameCount() const { return clocks.frameCount; }

    // Called by GameObject and Component; not for game code.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnEnabledChanged(Component& component);
    void OnParentChanged(GameObject* oldParent, GameObject& object);
    void NoteMoved(GameObject& object) { movedObjects.emplace_back(object); }
    // The watched objects (GameObject::WatchMoves) that moved since the last call, each once,
    // in the order of their first move since then; those removed meanwhile are left out.
    void TakeMovedObjects(std::vector<GameObject*>& out);
    void NoteDrawMoved(GameObject& object) { drawMovedObjects.emplace_back(object); }
    // The objects watched for drawing (GameObject::WatchDraws) drawn elsewhere since the last
    // call, each once; those removed meanwhile are left out.
    void TakeDrawMovedObjects(std::vector<GameObject*>& out);

private:
    void BeginConstruction();
    void EndConstruction();
    void WakeComponent(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void NotifyEnable(Component& component);
    void NotifyDisable(Component& component);
    void RunPendingStarts();
    void MarkDestroy(GameObject& object);
    void FinishDestruction();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void LoadPendingScene();
    static constexpr uint8_t kUpdateCall = 1, kFixedUpdateCall = 2, kLateUpdateCall = 4,
                             kAllCalls = kUpdateCall | kFixedUpdateCall | kLateUpdateCall;
    // Calls `call` (one of the three) on every started, enabled component that has it.
    void RunCalls(uint8_t call);
    void UnloadSceneObjects();
    // Drops the removed entries of the object and component lists, keeping creation order.
    void CompactLists();
    // Copies the object's children as handles onto refStack and returns where they begin; the
    // caller walks them by index (calls it makes push above them) and pops them after.
    size_t PushChildren(const GameObject& object);
    // Index loop: a system may be added while the systems run (a game's state made on first use).
    template <class F>
    void ForEachSystem(F f) {
        for (size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
    }
    GameObject* InstantiateInternal(const std::string& templateName, const Vec3* position, GameObject* parent);
    const TemplateBuilder* FindTemplate(const std::string& templateName) const;

    Clock* clock;
    Time clocks;
    double lastClockSeconds = 0;
    double startClockSeconds = 0;
    Random rng;
    InputState inputState;
    Scheduler schedule;
    RoutineRunner routineRunner;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // creation order; null once removed, compacted at frame end
    std::vector<uint8_t> calls;          // beside it: the k*Call bits its kind may still have
    std::vector<Handle> pendingStart;
    std::vector<Handle> constructed;  // components added while a build is in progress
    int constructionDepth = 0;
    // Scratch stacks of the walks above, kept for their memory: a steady frame allocates nothing.
    std::vector<ObjectRef> refStack;
    std::vector<Handle> handleStack;
    std::vector<ObjectRef> movedObjects;      // see TakeMovedObjects
    std::vector<ObjectRef> drawMovedObjects;  // see TakeDrawMovedObjects
    std::vector<ObjectRef> markedObjects;     // marked for removal (or a component of it) since the last pass
    std::vector<ObjectRef> marking;           // the pass's, kept for its memory
    std::string cloneName;                    // "<template>(Clone)", kept for its buffer
    // FindWithTag's last finds, good while the layout epoch is foundEpoch.
    mutable std::vector<std::pair<std::string, ObjectRef>> found;
    mutable uint64_t foundEpoch = ~0ull;
    bool destructionPending = false;
    uint64_t layoutEpoch = 0;
    // Moves the layout epoch on and stamps it on the object and its ancestors (GameObject::TreeEpoch).
    void LayoutChanged(GameObject* object) {
        ++layoutEpoch;
        for (; object; object = object->parent) object->treeEpoch = layoutEpoch;
    }
    uint64_t marks = 0;
    uint64_t attachedComponents = 0;
    bool removedSince = false;  // an object or component left its list since it was compacted

    std::map<std::string, TemplateBuilder> templates;
    std::map<std::pair<std::string, std::string>, TemplateBuilder> sceneTemplates;  // (scene, template)
    std::map<std::string, SceneBuilder> scenes;
    std::string activeScene;
    std::string previousScene;
    std::string pendingScene;
    int64_t sceneLoadedFrame = -1;

    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<EngineSystem*> systemSlots;  // by detail::SystemSlot<T>(); null where none
};

}  // namespace iv
