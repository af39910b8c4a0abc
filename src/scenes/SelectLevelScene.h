// The level selection scene "2_SelectLevel": the 175 level buttons on five pages of one stage
// each, the lock markers, the coin balance and the buy-level dialog.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kSelectLevelScene = "2_SelectLevel";
inline constexpr int kLevelsPerPage = 35;  // one stage: 7 columns, 5 rows

void RegisterSelectLevelScene(Engine& engine);

}  // namespace iv::scenes
