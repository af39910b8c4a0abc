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
        // A component noted as leaving may come back, or another may be made where it was.
        Flush();
        items.push_back(&component);
        ++changes;
    }
    // The newest leaves at once (shots, explosions); an older one is only noted, and the list
    // drops every noted one in one pass when it is next read or joined: a scene going away,
    // oldest first, searched and shifted the whole list once per component.
    void Remove(T& component) {
        if (leaving.empty() && !items.empty() && items.back() == &component)
            items.pop_back();
        else
            leaving.push_back(&component);
        ++changes;
    }
    const std::vector<T*>& Items() const {
        Flush();
        return items;
    }
    // The owning system may reorder the list (the renderer keeps its sprites in drawing order).
    std::vector<T*>& MutableItems() {
        Flush();
        return items;
    }
    // Counts every joining and leaving.
    uint64_t Changes() const { return changes; }

private:
    void Flush() const {
        if (leaving.empty()) return;
        std::sort(leaving.begin(), leaving.end());
        std::erase_if(items, [this](T* c) { return std::binary_search(leaving.begin(), leaving.end(), c); });
        leaving.clear();
    }

    mutable std::vector<T*> items;
    mutable std::vector<T*> leaving;  // removed, still to be dropped from items
    uint64_t changes = 0;
};

}  // namespace iv
