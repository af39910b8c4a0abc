// OnlineWindowBattle: a match played where a player watches it (the desktop window, the browser
// page). It holds the match's own engine (the match's level and seed, two players, a profile of
// its own in a temporary folder, a clock that counts frames) and its lockstep, and gives the
// frame loop one turn at a time: a turn never waits, so a loop that must not block (the page's
// animation frame) runs it as it is, and one that may (the window's) sleeps between turns.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputReplay.h"
#include "app/OnlineBattle.h"
#include "app/PlayServerLink.h"
#include "platform/core/Engine.h"
#include "platform/time/Clock.h"

namespace iv {
class PlayClient;
}

namespace iv::app {

// The run's client when it holds a match not yet played (and not over); null otherwise.
PlayClient* MatchToPlay(Engine& run);

// A game started again after it stopped mid-match: when the store keeps that match for the
// profile's play server, the run's client starts by itself (as ONLINE would start it) and joins
// it again. Call after each frame until it returns true (the profile was there to look).
bool ResumeKeptMatch(Engine& run);

// The on-screen controls the run's own profile sets (the battle's profile is a fresh one).
OnlineControls OwnControls(Engine& run);

// The options of a match's own engine: the match's level and seed, two players, the folder given;
// nothing else of the run's settings (no ads file, no remote configuration), so both games run
// the same defaults.
Options BattleOptions(const Options& run, const iv::OnlineMatch& match, const std::string& folder);

// This game's side of the client's match, with the player's own on-screen controls.
OnlineMatch SideOf(const PlayClient& client, const OnlineControls& controls);

// --record in a run that plays a match: the recording holds the match's battle (its options, the
// players' nicks, each frame's input as both sides' buttons made it), so a --replay of it plays
// that battle to the same state hash. Nullopt without --record, or (logged, with `error`) when
// the file cannot be written.
std::optional<InputReplay> RecordBattle(const Options& run, const Options& battle, const OnlineMatch& side,
                                        DateTime start, std::string& error);
// Closes a battle's recording with the frame count and state hash it ended on; the error when
// it could not be written whole.
std::string FinishRecording(InputReplay& recording, Engine& battle);

// A folder of its own for a battle's profile, removed with it ("" when none could be made).
// It holds a lock of its own for its life, so a later game can tell the folders a killed game
// left behind from those of a game still playing.
class BattleFolder {
public:
    static constexpr const char* kPrefix = "ironvale-online-";
    static constexpr const char* kLockFile = "ironvale-online.lock";
    // In `parent` ("" = the temporary folder).
    explicit BattleFolder(const std::string& parent = "");
    ~BattleFolder();
    BattleFolder(const BattleFolder&) = delete;
    BattleFolder& operator=(const BattleFolder&) = delete;
    std::string path;

    // Removes the battle folders in `parent` ("" = the temporary folder) that a game of this
    // user left behind and nobody uses any more; links are never followed. How many went.
    static int RemoveLeftBehind(const std::string& parent = "");

private:
    int lockFd = -1;
};

// Whether this frame's input leaves a match that ended before its tally (its notice says so):
// a key (Escape, Enter, Space, the phone's back key), any pad button, a click or a touch.
bool LeavesEndedMatch(const InputState& input);

// One side's bot for --autoplay: each Step holds its keys for the coming frame.
class MatchBot {
public:
    virtual ~MatchBot() = default;
    virtual void Step() = 0;
};
// Made by the build's own MakeMatchBot: the desktop's is an Autoplay (MatchBot.cpp); the page has
// no command line to ask for one, so it links a maker of none (app/web/NoMatchBot.cpp) and its
// download carries no bot.
std::unique_ptr<MatchBot> MakeMatchBot(Engine& engine, int player);

class OnlineWindowBattle {
public:
    // Installs the platform's services and the game into a fresh engine.
    using SetUp = std::function<bool(Engine&, const Options&)>;
    // The same as steps (the page's): one runs a turn, so making the engine holds no frame up.
    using SetUpSteps = std::function<std::vector<std::function<bool()>>(Engine&, const Options&)>;

    enum class Turn {
        Ran,      // a frame ran: show it (unless CatchingUp)
        Waiting,  // the next frame cannot run yet: show the field as it stands, with its notice
        NotDue,   // the next frame is not due yet: nothing to do
        Left,     // the tally, or an ended match's notice, was left: the battle is over here
    };

    // Sets the battle up for the client's match; when that fails (ok() false) the match is left.
    OnlineWindowBattle(const Options& run, PlayClient& client, const OnlineControls& controls, const SetUp& setUp,
                       double now);
    // The same a step a turn: Step makes the engine first (NotDue, or Left when a step failed),
    // then plays; Started() says which.
    OnlineWindowBattle(const Options& run, PlayClient& client, const OnlineControls& controls, const SetUpSteps& steps);
    OnlineWindowBattle(const OnlineWindowBattle&) = delete;
    OnlineWindowBattle& operator=(const OnlineWindowBattle&) = delete;

    bool ok() const { return !failed; }
    bool Started() const { return online != nullptr; }
    Engine& engine() { return *eng; }
    OnlineBattle& battle() { return *online; }

    // One turn of the loop at wall time `now`; `local` is the player's input since the last
    // frame ran (the bot's, with --autoplay, is added to it).
    Turn Step(double now, InputState& local);
    // The --record file's error, when there was one ("" else); the recording closes at the
    // first Left.
    const std::string& RecordingError() const { return recordingError; }

private:
    bool Prepare(const Options& run);
    void Begin(const Options& run, double now);

    BattleFolder folder;
    PlayClient& client;
    OnlineControls controls;
    Options runOptions;
    std::vector<std::function<bool()>> setUpSteps;
    size_t nextStep = 0;
    bool failed = false;
    Options options;  // outlives the engine: its set-up keeps a reference
    ManualClock clock;
    std::unique_ptr<Engine> eng;
    std::unique_ptr<PlayServerLink> link;
    std::unique_ptr<OnlineBattle> online;
    std::unique_ptr<MatchBot> bot;
    std::optional<InputReplay> recording;
    std::string recordingError;
    double due = 0;
};

}  // namespace iv::app
