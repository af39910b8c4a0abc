// StoreSystem: the game's key-value store as an engine system, so behaviours reach the one
// store of the run through the engine.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/storage/KeyValueStore.h"

namespace iv {

class StoreSystem : public EngineSystem {
public:
    explicit StoreSystem(const std::string& path) : store(path) {}
    KeyValueStore& Store() { return store; }
    // The store of the engine's run, or nullptr when the run has none (a bare test engine).
    static KeyValueStore* Of(const Engine& engine) {
        auto* system = engine.GetSystem<StoreSystem>();
        return system ? &system->store : nullptr;
    }

private:
    KeyValueStore store;
};

}  // namespace iv
