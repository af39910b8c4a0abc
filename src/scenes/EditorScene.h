// The construction editor scene "5_Editor": the 26 x 26 field with the eagle and the spawn
// points, the editor's own tiles, the brush buttons and the replace, clear, start and menu buttons.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kEditorScene = "5_Editor";

void RegisterEditorScene(Engine& engine);

}  // namespace iv::scenes
