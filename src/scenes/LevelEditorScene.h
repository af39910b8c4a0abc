// "LevelEditor": the desktop level editor. The overview shows the whole 100 x 100 grid with the
// 26 x 26 battlefield framed at its top left; the first right-click switches to the working view,
// where the left button paints, the right erases, the middle pans and the wheel zooms. The panel
// on the right holds the brushes, Save, Play and what the last action did.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kLevelEditorScene = "LevelEditor";

void RegisterLevelEditorScene(Engine& engine);

}  // namespace iv::scenes
