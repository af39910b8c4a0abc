/*
 * Gives a tank a timed shield shortly after it spawns and takes it away again by polling. The end
 * time is on the fixed-step clock, which both ShieldOn and the check read.
 */
#include "battle/Shield.h"

#include "game/GameSession.h"

namespace iv {

void Shield::Awake() {
    Bind("ShieldOnStart", [this] { ShieldOnStart(); });
    Bind("CheckShieldOffTime", [this] { CheckShieldOffTime(); });
}

void Shield::Start() {
    Invoke("ShieldOnStart", 1.0);
    // Checks run four times a second, so a shield due to end at 4.0 goes off at the first check
    // later than that.
    InvokeRepeating("CheckShieldOffTime", 1.0, 0.25);
}

void Shield::ShieldOn(float seconds) {
    if (shieldObject) shieldObject->SetActive(true);
    shieldDisableTime = static_cast<float>(engine().time().fixedTime) + seconds;
    shieldEnable = true;
}

void Shield::ShieldOnStart() {
    // Enemies of the first stage arrive without one.
    if (tag() == "Player" || GameSession::Of(engine()).run.currentStage >= 2) ShieldOn(3);
}

void Shield::CheckShieldOffTime() {
    if (!shieldEnable || engine().time().fixedTime <= shieldDisableTime) return;
    if (shieldObject) shieldObject->SetActive(false);
    shieldEnable = false;
}

}  // namespace iv
