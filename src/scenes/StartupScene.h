// The start-up scene: the application modules that live for the whole run, then the hand-off
// to the first screen.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace iv::scenes {

// Where start-up goes once the modules are up: a named scene or a battle (for testing), or by
// default through the loading screen to the main menu.
struct StartRequest {
    std::string scene;
    std::optional<int> level;
    int players = 1;  // the battle of `level` with one player or two
    // A level CSV for the level maker (--level-csv), and the file it came from.
    std::string levelCsvFile = {};
    std::string levelCsvText = {};
    // A desktop-made map to play in battle instead (--play-csv), and the file it came from.
    std::string playCsvFile = {};
    std::string playCsvText = {};
};

void RegisterStartupScene(Engine& engine, StartRequest request);

}  // namespace iv::scenes
