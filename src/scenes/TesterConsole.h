// The tester console template "TesterConsole" (a title plate and, as its second child, the
// button panel) and the launcher that opens it for a tester's profile. Any scene may add a
// launcher; the battle has one.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kTesterConsoleTemplate = "TesterConsole";
// Over the joystick (5) and the menu button (10), under the pause menu (40).
inline constexpr int kTesterConsoleCanvasOrder = 30;

void RegisterTesterConsoleTemplate(Engine& engine);
void AddTesterConsoleLauncher(Engine& engine);

}  // namespace iv::scenes
