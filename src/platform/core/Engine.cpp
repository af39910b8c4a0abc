#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace iv {

// Gives a different index on each call across the process, counting from 0; the atomic counter
// lets several threads ask at once.
size_t detail::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

namespace {
// The cast is unchecked, and objects have handles as well, so only a component's handle may be
// passed.
Component* Resolve(Handle h) { return static_cast<Component*>(HandleTable::Instance().Get(h)); }
}  // namespace

Engine::Engine(EngineConfig config) : clock(config.clock), rng(config.seed), routineRunner(clocks) {
    startClockSeconds = lastClockSeconds = clock->Seconds();
    // Every engine starts on the wide screen; its backend turns it when its window is tall.
    Screen::SetPortrait(false);
}

// Only roots are torn down by the loop, as DestroyNow takes the children along. Its bound is read
// anew each time, so objects made by an OnDestroy are reached too.
Engine::~Engine() {
    // Objects first: their OnDestroy may still talk to the systems (physics, audio).
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] && !objects[i]->parent) DestroyNow(*objects[i]);
    objects.clear();
    systemSlots.clear();
    systems.clear();
}

// ---- Objects ---------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string_view name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& o = *objects.back();
    o.slot = objects.size() - 1;
    if (parent) {
        o.parent = parent;
        parent->AdoptChild(o);
    }
    LayoutChanged(&o);
    return o;
}

void Engine::RegisterTemplate(const std::string& templateName, TemplateBuilder builder) {
    templates[templateName] = std::move(builder);
}

void Engine::RegisterSceneTemplate(const std::string& sceneName, const std::string& templateName,
                                   TemplateBuilder builder) {
    sceneTemplates[{sceneName, templateName}] = std::move(builder);
}

const TemplateBuilder* Engine::FindTemplate(const std::string& templateName) const {
    // A template registered for the active scene hides a general one of the same name.
    if (auto it = sceneTemplates.find({activeScene, templateName}); it != sceneTemplates.end()) return &it->second;
    if (auto it = templates.find(templateName); it != templates.end()) return &it->second;
    return nullptr;
}

GameObject* Engine::InstantiateInternal(const std::string& templateName, const Vec3* position, GameObject* parent) {
    const TemplateBuilder* builder = FindTemplate(templateName);
    if (!builder) {
        logging::Writef(LogLevel::Error, "no template named \"%s\"", templateName.c_str());
        return nullptr;
    }
    BeginConstruction();
    cloneName.assign(templateName).append("(Clone)");
    GameObject& root = CreateObject(cloneName, parent);
    ObjectRef ref(root);
    (*builder)(root);
    if (position) root.SetPosition(*position);
    EndConstruction();
    return ref.Get();
}

GameObject* Engine::Instantiate(const std::string& templateName, Vec3 position) {
    return InstantiateInternal(templateName, &position, nullptr);
}

GameObject* Engine::Instantiate(const std::string& templateName) {
    return InstantiateInternal(templateName, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const std::string& templateName, GameObject& parent) {
    Vec3 at = parent.Position();
    return InstantiateInternal(templateName, &at, &parent);
}

GameObject* Engine::Instantiate(const std::string& templateName, Vec3 position, GameObject& parent) {
    return InstantiateInternal(templateName, &position, &parent);
}

void Engine::BeginConstruction() { ++constructionDepth; }

void Engine::EndConstruction() {
    // Only the outermost construction wakes anything. When a builder instantiates another
    // template, the inner end takes the depth from 2 to 1 and returns, leaving its components in
    // `constructed`.
    if (--constructionDepth > 0) return;
    // Awake may instantiate more; those wake inside their own Instantiate.
    const size_t first = handleStack.size();
    // Moving the list to the stack frees `constructed` for builds that Awake starts. If three
    // handles lie at 0 to 2, a nested build uses 3 onwards and shrinks the stack back to 3.
    handleStack.insert(handleStack.end(), constructed.begin(), constructed.end());
    constructed.clear();
    const size_t last = handleStack.size();
    for (size_t i = first; i < last; ++i)
        if (Component* c = Resolve(handleStack[i])) WakeComponent(*c);
    handleStack.resize(first);
}

// Puts handles of the children on top of `refStack` and returns where they begin. The caller must
// cut the stack back to that index when done.
size_t Engine::PushChildren(const GameObject& o) {
    const size_t first = refStack.size();
    for (GameObject* child : o.children) refStack.emplace_back(*child);
    return first;
}

void Engine::TakeMovedObjects(std::vector<GameObject*>& out) {
    out.clear();
    for (const ObjectRef& ref : movedObjects)
        if (GameObject* o = ref.Get()) {
            o->moveNoted = false;
            out.push_back(o);
        }
    movedObjects.clear();
}

void Engine::TakeDrawMovedObjects(std::vector<GameObject*>& out) {
    out.clear();
    for (const ObjectRef& ref : drawMovedObjects)
        if (GameObject* o = ref.Get()) {
            o->drawMoveNoted = false;
            out.push_back(o);
        }
    drawMovedObjects.clear();
}

void Engine::OnParentChanged(GameObject* oldParent, GameObject& object) {
    LayoutChanged(oldParent);
    LayoutChanged(&object);
}

void Engine::OnComponentAttached(Component& component) {
    LayoutChanged(component.owner);
    component.listIndex = components.size();
    component.attachOrder = ++attachedComponents;
    components.push_back(&component);
    calls.push_back(kAllCalls);
    if (constructionDepth > 0)
        constructed.push_back(component.selfHandle);
    else
        WakeComponent(component);
}

void Engine::WakeComponent(Component& c) {
    // A component on an inactive object stays unwoken; Activate comes back for it.
    if (c.awoken || c.destroyPending || !c.owner->activeInHierarchy()) return;
    c.awoken = true;
    c.Awake();
    // Checked again because Awake itself may have disabled the component, deactivated its object
    // or marked it for removal.
    if (c.isEnabled && !c.destroyPending && c.owner->activeInHierarchy()) NotifyEnable(c);
}

void Engine::NotifyEnable(Component& c) {
    if (c.enabledNotified) return;
    // Set before the call, so a component that disables itself inside OnEnable still gets its
    // OnDisable.
    c.enabledNotified = true;
    c.OnEnable();
    // Enabling twice before the first Start queues the handle twice; RunPendingStarts skips the
    // second.
    if (!c.started) pendingStart.push_back(c.selfHandle);
}

void Engine::NotifyDisable(Component& c) {
    if (!c.enabledNotified) return;
    c.enabledNotified = false;
    c.OnDisable();
}

void Engine::OnEnabledChanged(Component& c) {
    // Nothing is delivered yet in these cases; the stored flag is read when the component wakes or
    // its object becomes active.
    if (!c.awoken || !c.owner->activeInHierarchy()) return;
    if (c.isEnabled)
        NotifyEnable(c);
    else
        NotifyDisable(c);
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    LayoutChanged(&object);
    bool now = object.activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        Activate(object);
    else
        Deactivate(object);
}

void Engine::Activate(GameObject& o) {
    // Index loops with handles: callbacks may add components or children, or destroy things.
    ObjectRef self(o);
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        if (!o.activeInHierarchy()) return;
        if (!c.awoken) {
            // During a build it wakes with the build's own components; a second entry is harmless.
            if (constructionDepth == 0)
                WakeComponent(c);
            else
                constructed.push_back(c.selfHandle);
        } else if (c.isEnabled) {
            NotifyEnable(c);
        }
        // The callback may have removed the object, and the loop condition would then read its
        // freed component list.
        if (!self) return;
    }
    const size_t first = PushChildren(o), last = refStack.size();
    for (size_t i = first; i < last; ++i)
        if (GameObject* k = refStack[i].Get(); k && k->active) Activate(*k);
    refStack.resize(first);
}

void Engine::Deactivate(GameObject& o) {
    ObjectRef self(o);
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        NotifyDisable(c);
        // Routines end with deactivation, while the schedule is left alone.
        routineRunner.StopAll(c.selfHandle);
        if (!self) return;
    }
    const size_t first = PushChildren(o), last = refStack.size();
    for (size_t i = first; i < last; ++i)
        if (GameObject* k = refStack[i].Get(); k && k->active) Deactivate(*k);
    refStack.resize(first);
}

void Engine::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0) {
        ObjectRef ref(object);
        schedule.Add(object.selfHandle, "Destroy", clocks.time + delaySeconds, -1, [this, ref] {
            if (ref) Destroy(*ref);
        });
        return;
    }
    const bool wasMarked = object.destroyPending;
    MarkDestroy(object);
    GameObject* parent = object.parent;
    if (wasMarked || !parent || parent->destroyPending) return;
    // Index loop: a callback may add components to the parent.
    for (size_t i = 0; i < parent->components.size(); ++i) parent->components[i]->OnChildLeaving();
}

void Engine::MarkDestroy(GameObject& object) {
    LayoutChanged(&object);
    object.destroyPending = true;
    markedObjects.emplace_back(object);
    ++marks;
    for (auto& c : object.components) c->destroyPending = true;
    for (auto* child : object.children) MarkDestroy(*child);
    destructionPending = true;
}

void Engine::Destroy(Component& component) {
    component.destroyPending = true;
    markedObjects.emplace_back(component.gameObject());
    ++marks;
    destructionPending = true;
}

// The object is freed before this returns, so references to it must not be used afterwards.
void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }

// The root carries the mark, because UnloadSceneObjects looks only at objects without a parent.
void Engine::DontDestroyOnLoad(GameObject& object) { object.Root()->persistent = true; }

void Engine::DestroyComponentNow(Component& c) {
    // Its own OnDisable or OnDestroy may remove its object at once, which comes back here.
    if (c.tornDown) return;
    c.tornDown = true;
    LayoutChanged(c.owner);
    // By its place: a scene's objects go oldest first, and a search from either end of the list
    // made leaving a battle or the level tools' grids quadratic in their objects. Taken now: the
    // callbacks below may remove the component's object, and the component with it.
    const Component* const self = &c;
    const size_t place = c.listIndex;
    if (c.enabledNotified) NotifyDisable(c);
    routineRunner.StopAll(c.selfHandle);
    schedule.CancelAll(c.selfHandle);
    if (c.awoken) c.OnDestroy();
    if (place < components.size() && components[place] == self) {
        components[place] = nullptr;
        calls[place] = 0;
    }
    removedSince = true;
}

void Engine::DestroyNow(GameObject& object) {
    if (object.tearingDown) return;
    object.tearingDown = true;
    LayoutChanged(&object);
    ObjectRef self(object);
    // Children first, so a parent's OnDestroy still finds itself whole but its children gone is
    // never observed half-way. The parent lets go of them all at once: each taking itself out of
    // a long list (a level's tiles under "World") made the teardown quadratic.
    const size_t first = PushChildren(object), last = refStack.size();
    std::vector<GameObject*> leaving;
    leaving.swap(object.children);
    for (size_t i = first; i < last; ++i)
        if (GameObject* k = refStack[i].Get()) DestroyNow(*k);
    refStack.resize(first);
    if (!self) return;
    // A child's OnDestroy may have given it new children; they went with it or stay in its list.
    if (object.children.empty()) {
        leaving.clear();
        object.children.swap(leaving);  // keeps the buffer for the kept lists
    }
    for (size_t i = 0; i < object.components.size(); ++i) DestroyComponentNow(*object.components[i]);
    schedule.CancelAll(object.selfHandle);
    if (object.parent) std::erase(object.parent->children, &object);
    object.parent = nullptr;
    object.worldPositionKnown = false;
    size_t slot = object.slot;
    if (slot < objects.size() && objects[slot].get() == &object) objects[slot].reset();
    removedSince = true;
}

void Engine::FinishDestruction() {
    while (destructionPending) {
        destructionPending = false;
        // Only the objects marked since the last pass, not the whole list (a field of a thousand
        // tiles would be walked each time a shot ends), taken in creation order as a walk over
        // the list would meet them.
        marking.clear();
        marking.swap(markedObjects);
        std::erase_if(marking, [](const ObjectRef& ref) { return !ref; });
        std::sort(marking.begin(), marking.end(),
                  [](const ObjectRef& a, const ObjectRef& b) { return a.Get()->slot < b.Get()->slot; });
        marking.erase(std::unique(marking.begin(), marking.end(),
                                  [](const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }),
                      marking.end());
        const size_t first = refStack.size();
        for (const ObjectRef& ref : marking)
            if (const GameObject* o = ref.Get(); o->destroyPending && !(o->parent && o->parent->destroyPending))
                refStack.emplace_back(ref);
        const size_t last = refStack.size();
        for (size_t i = first; i < last; ++i)
            if (GameObject* d = refStack[i].Get()) DestroyNow(*d);
        refStack.resize(first);
        // Components removed on their own: only marked objects can hold them.
        // OnDestroy may create objects, so index loops throughout.
        for (size_t k = 0; k < marking.size(); ++k) {
            GameObject* o = marking[k].Get();
            if (!o) continue;
            for (size_t i = 0; i < o->components.size();) {
                Component& c = *o->components[i];
                if (c.destroyPending) {
                    ObjectRef owner(*o);
                    DestroyComponentNow(c);
                    if (!owner) break;  // its OnDestroy took the whole object
                    o->components.erase(o->components.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        }
    }
    // Compact the lists, keeping creation order; most frames removed nothing.
    if (!removedSince) return;
    removedSince = false;
    CompactLists();
}

void Engine::CompactLists() {
    size_t kept = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        if (!components[i]) continue;
        components[kept] = components[i];
        calls[kept] = calls[i];
        components[kept]->listIndex = kept;
        ++kept;
    }
    components.resize(kept);
    calls.resize(kept);
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->slot = i;
}

// Scans in creation order and returns the first match. An object marked for removal is still found
// until the end of the frame.
GameObject* Engine::Find(std::string_view name) const {
    for (auto& o : objects)
        if (o && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
    for (auto& o : objects)
        if (o && o->name == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    // Rules ask for the eagle or the player's tank every frame, and the walk to it passes a
    // field of tiles. While the layout stands still no object came, went or was switched on or
    // off, so the one found last is still the first (tags are given when objects are built).
    if (foundEpoch != layoutEpoch) {
        found.clear();
        foundEpoch = layoutEpoch;
    }
    for (const auto& [name, ref] : found)
        if (name == tag) {
            if (GameObject* o = ref.Get(); o && o->tag == tag && o->activeInHierarchy()) return o;
            break;
        }
    for (auto& o : objects)
        if (o && o->tag == tag && o->activeInHierarchy()) {
            std::erase_if(found, [tag](const auto& entry) { return entry.first == tag; });
            found.emplace_back(std::string(tag), ObjectRef(o.get()));
            return o.get();
        }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (o && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---- Scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& sceneName, SceneBuilder builder) {
    scenes[sceneName] = std::move(builder);
}

bool Engine::LoadScene(const std::string& sceneName) {
    if (!HasScene(sceneName)) {
        logging::Writef(LogLevel::Error, "no scene named \"%s\"", sceneName.c_str());
        return false;
    }
    pendingScene = sceneName;
    return true;
}

// Switches before returning: objects of the old scene that are not persistent are already gone by
// then.
bool Engine::LoadSceneNow(const std::string& sceneName) {
    if (!LoadScene(sceneName)) return false;
    LoadPendingScene();
    return true;
}

void Engine::UnloadSceneObjects() {
    // Index loop: objects that OnDestroy makes on the way out belong to the old scene too.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (o && !o->parent && !o->persistent) DestroyNow(*o);
    }
    CompactLists();
}

void Engine::LoadPendingScene() {
    if (pendingScene.empty()) return;
    std::string name;
    name.swap(pendingScene);
    ForEachSystem([](EngineSystem& s) { s.SceneUnloading(); });
    UnloadSceneObjects();
    previousScene = std::move(activeScene);
    activeScene = name;
    ForEachSystem([&name](EngineSystem& s) { s.SceneLoading(name); });
    clocks.levelStartTime = clocks.time;
    sceneLoadedFrame = clocks.frameCount;
    BeginConstruction();
    scenes[name](*this);
    EndConstruction();
}

// ---- Frame loop ------------------------------------------------------------------------------

void Engine::RunPendingStarts() {
    // A Start may create or enable further components, so this repeats until the queue stays
    // empty.
    while (!pendingStart.empty()) {
        const size_t first = handleStack.size();
        handleStack.insert(handleStack.end(), pendingStart.begin(), pendingStart.end());
        pendingStart.clear();
        const size_t last = handleStack.size();
        for (size_t i = first; i < last; ++i) {
            Component* c = Resolve(handleStack[i]);
            // One that was disabled in the meantime is dropped here and queued again by
            // NotifyEnable when it returns.
            if (!c || c->started || !c->enabledNotified) continue;
            c->started = true;
            c->Start();
        }
        handleStack.resize(first);
    }
}

void Engine::RunCalls(uint8_t call) {
    // The calls a component's kind has not are known after its first, and the walk then reads
    // one byte for it: a field's tiles only draw and collide, and visiting each of them three
    // times a frame was a cost that grew with the field.
    // Eight bytes are read at once, so a stretch of tiles costs one test per eight of them.
    const uint64_t wanted = 0x0101010101010101ull * call;
    const size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        while (i + 8 <= n) {
            uint64_t eight;
            std::memcpy(&eight, calls.data() + i, sizeof eight);
            if (eight & wanted) break;
            i += 8;
        }
        if (i >= n || !(calls[i] & call)) continue;
        Component* c = components[i];
        if (!c->started || !c->enabledNotified) continue;
        bool& has = call == kUpdateCall ? c->updates : call == kFixedUpdateCall ? c->fixedUpdates : c->lateUpdates;
        if (call == kUpdateCall)
            c->Update();
        else if (call == kFixedUpdateCall)
            c->FixedUpdate();
        else
            c->LateUpdate();
        // The call may have removed the component (and the list entry with it).
        if (i < calls.size() && components[i] == c && !has) calls[i] &= static_cast<uint8_t>(~call);
    }
}

void Engine::Frame() {
    double now = clock->Seconds();
    double real = std::max(0.0, now - lastClockSeconds);
    lastClockSeconds = now;
    ++clocks.frameCount;
    clocks.realtimeSinceStartup = now - startClockSeconds;
    clocks.unscaledDeltaTime = std::min(real, Time::kMaximumDeltaTime);
    clocks.deltaTime = clocks.unscaledDeltaTime * clocks.timeScale;
    clocks.time += clocks.deltaTime;

    // Fixed steps until the fixed clock has caught up with game time; none while time stands.
    while (clocks.fixedTime + Time::kFixedDeltaTime <= clocks.time + 1e-9) {
        RunPendingStarts();
        clocks.fixedTime += Time::kFixedDeltaTime;
        clocks.fixedUnscaledTime = clocks.realtimeSinceStartup;
        clocks.inFixedStep = true;
        RunCalls(kFixedUpdateCall);
        ForEachSystem([](EngineSystem& s) { s.FixedStep(Time::kFixedDeltaTime); });
        clocks.inFixedStep = false;
    }

    RunPendingStarts();
    RunCalls(kUpdateCall);
    schedule.Run(clocks.time);
    routineRunner.Tick();
    RunCalls(kLateUpdateCall);
    ForEachSystem([](EngineSystem& s) { s.LateFrame(); });
    const double stepFraction = std::clamp((clocks.time - clocks.fixedTime) / Time::kFixedDeltaTime, 0.0, 1.0);
    ForEachSystem([stepFraction](EngineSystem& s) { s.BeforeRender(stepFraction); });
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    FinishDestruction();
    LoadPendingScene();
    ForEachSystem([](EngineSystem& s) { s.FrameEnd(); });
}

}  // namespace iv
