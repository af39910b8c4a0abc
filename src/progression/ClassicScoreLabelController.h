// ClassicScoreLabelController: a flying score label (a killed enemy's, a picked-up bonus's). It
// only shows points that the kill or the pick-up has already added, and goes by itself after a
// short flight.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassicScoreLabelController : public Component {
public:
    static constexpr float timeForDestruction = 0.6f;  // seconds
    int playerScore = 0;                               // points the label shows (template data)

    void Awake() override;
};

}  // namespace iv
