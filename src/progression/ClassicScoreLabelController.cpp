/*
 * Passes playerScore to the battle's AddPoints for the current run, then schedules its own
 * object's removal.
 */
#include "progression/ClassicScoreLabelController.h"

#include "game/GameSession.h"

namespace iv {

void ClassicScoreLabelController::Awake() {
    GameSession& session = GameSession::Of(engine());
    session.battle.AddPoints(session.run, playerScore);
    engine().Destroy(gameObject(), timeForDestruction);
}

}  // namespace iv
