// What every frame loop (the desktop's, the headless one, the browser's) sets up the same way
// once its services are installed: the engine's systems, the game's scenes and the first scene.
#pragma once

#include <functional>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace iv::app {

// Adds the store, tweens, sound, renderer, event system and physics, registers every scene and
// loads the start-up scene. The Services system must be installed first, since the store lives
// in its data folder. False (reported on stderr) for an unreadable level file or an unknown scene.
bool RegisterGame(Engine& engine, const Options& options);

// The same work in its steps, in order (each false when the set-up cannot go on): a page runs one
// a task, so that none holds the page's thread long. `options` must outlive the steps.
std::vector<std::function<bool()>> GameSetUpSteps(Engine& engine, const Options& options);

}  // namespace iv::app
