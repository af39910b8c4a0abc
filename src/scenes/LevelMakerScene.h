// "LevelMaker": builds the level CSV given with --level-csv and shows it whole.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kLevelMakerScene = "LevelMaker";

// file: where the text came from (shown on screen); empty when no file was given.
void RegisterLevelMakerScene(Engine& engine, std::string file, std::string text);

}  // namespace iv::scenes
