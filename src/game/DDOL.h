// DDOL: keeps its object across scene loads.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class DDOL : public Component {
public:
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

}  // namespace iv
