// The composition root: builds the engine for a run, registers the game, drives the frames and
// writes the run's JSON line.
#pragma once

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace iv::app {

// Runs the game with these options; returns the process exit status.
int RunGame(const Options& options);

// The keys of the headless JSON line that describe the engine's state.
nlohmann::ordered_json ReportState(Engine& engine);

}  // namespace iv::app
