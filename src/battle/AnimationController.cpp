/*
 * Schedules its object's removal on Awake, timed by the current animation's length; without an
 * Animator only the delay counts.
 */
#include "battle/AnimationController.h"

#include "platform/render/Animator.h"

namespace iv {

void AnimationController::Awake() {
    float length = 0;
    if (auto* animator = GetComponent<Animator>()) length = animator->CurrentStateLength();
    engine().Destroy(gameObject(), length + delay);
}

}  // namespace iv
