// ClassicScoreLabelController: a flying score label (a killed enemy's, a picked-up bonus's). Its
// points count the moment it appears, and it goes by itself after a short flight.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassicScoreLabelController : public Component {
public:
    static constexpr float timeForDestruction = 0.6f;  // seconds
    int playerScore = 0;                               // points of the label (template data)

    void Awake() override;
};

}  // namespace iv
