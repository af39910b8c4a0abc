// The battle's pause overlay: the on-screen menu button and the pause menu (continue, exit to
// the tally), wired into the controller's ClassicMenuInGame.
#pragma once

#include "platform/core/Engine.h"

namespace iv {
class Camera;
class ClassicMenuInGame;
}  // namespace iv

namespace iv::scenes {

// Canvas order: over the on-screen joystick (5) and the tester console (30).
inline constexpr int kMenuButtonCanvasOrder = 10;
inline constexpr int kPauseMenuCanvasOrder = 40;
// Where the menu button sits: the top-left corner, beside the field.
inline constexpr Vec2 kMenuButtonAt{-440, 230};

void BuildPauseMenu(Engine& engine, ClassicMenuInGame& menu, Camera& camera);

}  // namespace iv::scenes
