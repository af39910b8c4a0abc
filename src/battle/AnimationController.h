// AnimationController: removes its effect object once its animation has played, plus a delay.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class AnimationController : public Component {
public:
    float delay = 0;  // seconds added to the length of the playing animation

    void Awake() override;
};

}  // namespace iv
