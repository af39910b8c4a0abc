// ClassicScoreScene: the tally after a battle.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicScoreScene : public IronvaleOnline {
public:
    // Set when a won level opened the next one; the tally awards one coin for it.
    static inline bool coinShow = false;
};

}  // namespace iv
