// Registers every scene and template of the game with the engine.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kStartupScene = "0_Startup";

struct StartRequest;
void RegisterAll(Engine& engine, const StartRequest& request);

}  // namespace iv::scenes
