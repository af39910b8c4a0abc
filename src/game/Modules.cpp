/*
 * Finds the engine's module registry, or adds an empty one on first use.
 */
#include "game/Modules.h"

#include "platform/core/Engine.h"

namespace iv {

Modules& Modules::Of(Engine& engine) {
    if (auto* modules = engine.GetSystem<Modules>()) return *modules;
    return engine.AddSystem(std::make_unique<Modules>());
}

}  // namespace iv
