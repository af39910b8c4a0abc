#include "enemies/ClassicNPCController.h"

namespace iv {

void ClassicNPCController::DestroyObject(bool /*isItBomb*/) { engine().Destroy(gameObject()); }

}  // namespace iv
