// SettingsFor2PlayerGame: who a two-player game is played with and who starts it. Nothing plays
// such a game in this version.
#pragma once

#include <string>

namespace iv {

struct SettingsFor2PlayerGame {
    std::string friendID;
    bool theFirstPlayer = false;
};

}  // namespace iv
