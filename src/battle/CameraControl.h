// CameraControl: keeps its camera over the player's tank.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class CameraControl : public Component {
public:
    ObjectRef player;

    void Awake() override;
    void Update() override;
};

}  // namespace iv
