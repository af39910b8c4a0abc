#include "battle/ClassicPlayerMove.h"

#include <algorithm>

#include "battle/ClassicGame.h"
#include "platform/render/Animator.h"

namespace iv {

void ClassicPlayerMove::UpdateAnimation() {
    if (!comAnimator) return;
    int value = 10 * std::min(ClassicGame::playerClass, 4) + 1 + static_cast<int>(currentDirection) +
                correctiveValueForAnimation;
    comAnimator->SetInteger("intTankState", value);
}

}  // namespace iv
