// The field bonus templates "Bonus_Star" ... "Bonus_Bomb" and the bonus generator's table.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kBonusTemplates[] = {"Bonus_Star",   "Bonus_Gun",  "Bonus_Shield", "Bonus_Pantone",
                                                  "Bonus_Shovel", "Bonus_Time", "Bonus_Live",   "Bonus_Bomb"};

void RegisterBonusTemplates(Engine& engine);

// The generator's table: the eight kinds, then what stages 3 and 4 add to the draw.
std::vector<std::string> BonusTable();

}  // namespace iv::scenes
