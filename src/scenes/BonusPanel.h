// The battle's consumables panel "Buttons": four round buttons down the right-hand column beside
// the field (life, star, shield, shovel), each with its stored balance, its key and a plus that
// opens the bonus shop on its tab; wired into the controller, the pause menu and the eagle. A
// battle of two has a set for each player on their half of the screen.
#pragma once

#include "platform/core/Engine.h"

namespace iv {
class Camera;
class ClassicGame;
class ClassicGerb;
class ClassicMenuInGame;
}  // namespace iv

namespace iv::scenes {

// Canvas order: over the on-screen joystick (5), under the pause menu (40).
inline constexpr int kBonusPanelCanvasOrder = 12;

void BuildBonusPanel(Engine& engine, Camera& camera, ClassicGame& game, ClassicMenuInGame& menu, ClassicGerb& eagle);

}  // namespace iv::scenes
