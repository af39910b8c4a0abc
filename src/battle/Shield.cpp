#include "battle/Shield.h"

namespace iv {

void Shield::ShieldOn(float seconds) {
    shieldEnable = true;
    shieldDisableTime = static_cast<float>(engine().time().fixedTime) + seconds;
    if (shieldObject) shieldObject->SetActive(true);
}

}  // namespace iv
