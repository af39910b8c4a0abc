// The main menu "1_Menu": the title, the player's level, the ways on, the settings panel and the
// preview of the on-screen controls (the joystick placement screen).
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kMenuScene = "1_Menu";
inline constexpr const char* kPlacementTemplate = "JoystickLocationScreen";
// The preview's own canvas (BACK, the texts) is over the battle joystick it shows (5).
inline constexpr int kPlacementCanvasOrder = 6;
// Seconds of the opening animation of the first menu of a run.
inline constexpr float kMenuOpeningSeconds = 1.6f;

void RegisterMenuScene(Engine& engine);

}  // namespace iv::scenes
