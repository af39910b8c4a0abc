// ClassicScoreScene: the tally after a battle.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicScoreScene : public IronvaleOnline {
public:
    // The coin for a win that opened the next level is noted in the run state (Run().coinShow).
};

}  // namespace iv
