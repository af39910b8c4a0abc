#include "enemies/ClassicNPCController.h"

namespace iv {

void ClassicNPCController::DestroyObject(bool /*isItBomb*/) { engine().Destroy(gameObject()); }

void ClassicNPCController::PantoneEnable() { pantoneEnable = true; }

void ClassicNPCController::UpdateAnimation() {}

}  // namespace iv
