// ClassicNPCFire: an enemy tank's fire: a shot one frame in 31 at random, never two within
// 0.2 s of real time, and for a class-1 tank never while its last bullet still flies.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace iv {

class ClassicNPCFire : public Component {
public:
    float delayBetweenShots = 0.2f;  // seconds of real time
    // Real time since start-up at the last shot; double, so that "more than 0.2 s" holds to the
    // frame after hours of play.
    double timeLastShot = 0;
    std::string bulletUp;  // templates, one per facing
    std::string bulletDown;
    std::string bulletLeft;
    std::string bulletRight;

    // The name of a tank's bullets: "Bullet_" in place of the tank name's "NPC_".
    static std::string BulletNameFor(const std::string& tankName);

    void Awake() override;
    void Update() override;

private:
    void CalculateFire();
    void Fire();
    // BulletNameFor(name()), worked out again only when the tank's name changes: it is asked
    // every frame.
    const std::string& BulletName();
    std::string bulletNameOf;  // the tank name it was worked out for
    std::string bulletName;
};

}  // namespace iv
