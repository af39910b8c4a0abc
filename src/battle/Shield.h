// Shield: the spawn shield of every tank; while on, the tank cannot be damaged.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class Shield : public Component {
public:
    ObjectRef shieldObject;  // the shield picture, a child of the tank
    bool shieldEnable = false;
    float shieldDisableTime = 0;  // seconds of fixed-step game time

    void Awake() override;
    void Start() override;
    // Switches the shield on for `seconds` from now (the latest one called wins).
    void ShieldOn(float seconds);
    void ShieldOnStart();
    void CheckShieldOffTime();
};

}  // namespace iv
