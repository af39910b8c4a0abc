// ClassicPlayerFire: while fire is held, launches the tank's bullets from its muzzle, within the
// limit of bullets in flight of its class and never two within 0.2 s.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class InputManager;

class ClassicPlayerFire : public IronvaleOnline {
public:
    float delayBetweenShots = 0.2f;  // seconds of real time
    // Seconds of real time; double so that a shot exactly 0.2 s after the last is not let
    // through by rounding (at 60 frames a second that is exactly twelve frames).
    double timeLastShot = 0;
    ComponentRef<InputManager> inputManager;
    std::string bulletUp;  // templates, one per facing
    std::string bulletDown;
    std::string bulletLeft;
    std::string bulletRight;

    void Awake() override;
    void Update() override;  // CalculateFire
    void CalculateFire();
    void Fire();

    // Bullets in flight that carry this name ("Bullet_" + the tank's name).
    static int BulletsInFlight(const Engine& engine, const std::string& bulletName);
};

}  // namespace iv
