// The enabled components of one kind in an engine: those that are awake, enabled and on an
// active object, in the order they became so (a leaving one keeps the others in order). The
// kinds that systems walk every frame (sprites, canvases, cameras) join in OnEnable and leave in
// OnDisable, so no system searches the scene for them. Made on first use, as an engine system;
// frame-loop thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace iv {

template <class T>
class EnabledComponents final : public EngineSystem {
public:
    static EnabledComponents& Of(Engine& engine) {
        if (auto* list = engine.GetSystem<EnabledComponents>()) return *list;
        return engine.AddSystem(std::make_unique<EnabledComponents>());
    }
    // Null until the first component of the kind was enabled.
    static const EnabledComponents* Find(const Engine& engine) { return engine.GetSystem<EnabledComponents>(); }

    void Add(T& component) {
        items.push_back(&component);
        ++changes;
    }
    void Remove(T& component) {
        auto it = std::find(items.rbegin(), items.rend(), &component);
        if (it == items.rend()) return;
        items.erase(std::next(it).base());
        ++changes;
    }
    const std::vector<T*>& Items() const { return items; }
    // The owning system may reorder the list (the renderer keeps its sprites in drawing order).
    std::vector<T*>& MutableItems() { return items; }
    // Counts every joining and leaving.
    uint64_t Changes() const { return changes; }

private:
    std::vector<T*> items;
    uint64_t changes = 0;
};

}  // namespace iv
