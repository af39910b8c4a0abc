/*
 * Waking schedules the label object's own destruction, so nothing polls.
 */
#include "progression/ClassicScoreLabelController.h"

namespace iv {

void ClassicScoreLabelController::Awake() { engine().Destroy(gameObject(), timeForDestruction); }

}  // namespace iv
