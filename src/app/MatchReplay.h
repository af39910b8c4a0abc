// MatchReplay: `--replay-match FILE` plays a finished online match again from the play server's
// log of it: {"level", "seed", "nicks": [first, second], "inputs": [[side 0's buttons of frame 1,
// 2, ...], [side 1's]], "hashes": [{"frame": hash}, {...}]} (each side's state hashes as it sent
// them). The battle is built as the two games built it and joins the match from its log as a
// game started again would, so it runs every frame on both sides' logged buttons; the state
// hash it reaches every 60 frames is held to the ones the two games sent. The JSON line's
// "match_replay" says whether the battle reached its tally with every hash alike, and each
// player's points: what the server rates a match by.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace iv::app {

// The line's "match_replay" (null, with the reason in error, for a log that is not one).
nlohmann::ordered_json ReplayMatch(const std::string& logText, const Options& run, std::string& error);

}  // namespace iv::app
