/*
 * Looks up the engine's BattleEvents system and adds one if there is none.
 */
#include "game/BattleEvents.h"

#include "platform/core/Engine.h"

namespace iv {

BattleEvents& BattleEvents::Of(Engine& engine) {
    if (auto* events = engine.GetSystem<BattleEvents>()) return *events;
    return engine.AddSystem(std::make_unique<BattleEvents>());
}

}  // namespace iv
