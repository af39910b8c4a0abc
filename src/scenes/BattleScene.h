// The battle scene "3_Game": camera, field border, eagle, spawn points, the controller object,
// the map builder and the side panels.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kBattleScene = "3_Game";

void RegisterBattleScene(Engine& engine);
// The 35 built-in map texts at positions 1 ... 35 (position 0 empty); a missing file is reported
// and stays empty.
const std::vector<std::string>& BuiltInLevelTexts();

}  // namespace iv::scenes
