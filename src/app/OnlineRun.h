// OnlineRun: a match that starts in a run's play-server client is played in an engine of its own.
// Both games then start from the same state: a fresh engine of the match's seed and level, two
// players, a profile of its own in a temporary folder (a player's bought items or settings must
// not make one game differ from the other), and frames from 1 in lockstep. The run that found
// the match (the menus, the headless sign-in) waits meanwhile and goes on after the battle.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/OnlineBattle.h"
#include "app/OnlineWindowBattle.h"
#include "platform/core/Engine.h"

namespace iv {
class PlayClient;
class SdlBackend;
}  // namespace iv

namespace iv::app {

// Plays the client's match headless to its end: at 60 frames a second, or as fast as the link
// allows with --unpaced. Returns the battle's JSON report with its "online" figures; null when
// the battle could not be set up.
nlohmann::ordered_json PlayOnlineHeadless(const Options& run, PlayClient& client, const OnlineControls& controls = {});

// Plays the client's match in the window until its tally is left (the battle's engine then
// goes on to a scene of its own: the run's menus take over again). False when the window was
// closed meanwhile.
bool PlayOnlineWindowed(SdlBackend& backend, const Options& run, PlayClient& client,
                        const OnlineControls& controls = {});

}  // namespace iv::app
