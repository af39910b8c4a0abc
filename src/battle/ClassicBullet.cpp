#include "battle/ClassicBullet.h"

namespace iv {

void ClassicBullet::DestroyObject() { engine().Destroy(gameObject()); }

}  // namespace iv
