// The start-up scene's loading screen: the title over a brick bar that fills while the game gets
// ready; its end loads the main menu through the application module.
#pragma once

#include "platform/core/Engine.h"

namespace iv {
class Camera;
}

namespace iv::scenes {

// The remote-configuration key of the loading time, in seconds.
inline constexpr const char* kLoadingTimeKey = "loading_time";

void BuildLoadingScreen(Engine& engine, Camera& camera, GameObject& app);

}  // namespace iv::scenes
