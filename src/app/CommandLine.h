// The options of the ironvale executable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace iv::app {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop after this much (simulated, when headless) time
    std::string untilScene;         // stop at the end of the frame in which this scene loaded
    std::string scene;              // start in this scene instead of the start-up scene
    std::optional<int> level;       // start a battle of this level
    uint64_t seed = 1;
    std::string dataDir;
    std::string inputFile;
    std::string screenshot;
    int autoplay = 0;  // bots: 0 none, 1 player 1's tank, 2 both players' tanks
    int players = 1;   // --players: 2 starts the battle with two tanks on one screen
    bool dev = false;
    std::string pingHost;
    std::string adsFile;
    std::string remoteConfigFile;
    std::string storePage;
    std::string recordFile;   // --record: write the run's input here
    std::string replayFile;   // --replay: play a recorded run back
    std::string replayMatch;  // --replay-match: an online match's log, played again headless
    std::string levelCsv;     // the level maker's level CSV
    std::string playCsv;      // a level CSV to play in battle
    // The text of playCsv when it is already known (read for a recording, or carried by one).
    std::optional<std::string> playCsvText;
    // A recording of one rated battle carries where that battle began (its JSON text): the
    // replay starts its battle from there.
    std::string battleStart;
    // --window-size: the window's size (or, headless, the screen it stands for); a tall one
    // lays the game out for portrait.
    std::optional<std::pair<int, int>> windowSize;
    bool controls = false;  // --controls: the JSON line lists the screen's controls
    // Online play: the play server's address (kept as the setting), the player's nick (kept as
    // the profile's), and the unattended steps of a headless test.
    std::string playServer;
    std::string playServerCa;  // --play-server-ca: a PEM file wss:// trusts beside the system's
    std::string nick;
    std::string invite;              // --invite NICK: befriend NICK and invite them once online
    bool acceptInvitations = false;  // --accept-invitations: accept friend requests and invitations
    double onlineSeconds = 60;       // --online-seconds: how long the steps may take to reach a match
    bool submitRating = false;       // --submit-rating: send the finished run with its --record file
    bool unpaced = false;            // --unpaced: a headless online battle runs as fast as the link allows
    // The players' nicks of an online battle: set for the battle's own engine and for the replay of
    // its recording, which then plays as that battle did (no ads, the nicks on the tally).
    std::optional<std::array<std::string, 2>> onlineNicks;
    bool help = false;
    bool version = false;
    bool verbose = false;  // every log line on stderr
};

// Returns the options, or nullopt with a one-line message in error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace iv::app
