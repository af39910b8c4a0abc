// The two-player menu "1_Menu2Players": the friend list and the rating window as they stand
// without an online service, and the way back to the main menu.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kMenu2PlayersScene = "1_Menu2Players";
inline constexpr const char* kRatingTemplate = "RatingTable";

void RegisterMenu2PlayersScene(Engine& engine);

}  // namespace iv::scenes
