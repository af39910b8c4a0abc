// The tally scene "4_Score": the header (best score, level, run score), the four rows of kills
// by enemy type with the total, the Next / Retry / Menu buttons, the new-best display with its
// large digits and music, and the rising coin of a first win.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kScoreScene = "4_Score";

void RegisterScoreScene(Engine& engine);

}  // namespace iv::scenes
