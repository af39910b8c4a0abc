// ClassicNPCSpawn: brings the twenty enemies of the level onto the field.
#pragma once

#include <string>
#include <vector>

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicNPCSpawn : public IronvaleOnline {
public:
    // Enemy types of the level in order of birth ("1" ... "4"), from the level text.
    static inline std::vector<std::string> typesNPCForThisLevel;
    // Seconds on the unscaled fixed-step clock of the last spawn, or what a kill set; kept across levels.
    static inline float lastSpawnTime = 0;
};

}  // namespace iv
