// RatedBattles: the game rates its own finished battles on the play server. A battle of one on a
// built-in level, begun while a play server is set, is recorded from the moment its scene loads:
// the recording starts with everything the battle starts from (the clocks to the last bit, a seed
// of its own for the random generator, the run's tank, lives, pantone, score and spawn clock, the
// consumables and the joystick settings) and a fresh physics world, so the server, which plays it
// again from a fresh data folder (`--replay`), meets the same battle whatever this game went
// through before it. When the tally loads, the battle's points go to the server with the
// recording; a run finished offline waits in the store (the newest few) and goes once signed in.
//
// The same system plays such a recording's start again: given the start (Options::battleStart),
// it puts the replay's engine where the recorded one stood as the battle's scene loads, and notes
// the battle's fingerprint and points as the tally loads.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/input/InputState.h"

namespace iv::app {

class RatedBattles : public EngineSystem {
public:
    static constexpr const char* kQueueKey = "PendingRatings";
    static constexpr size_t kMaxQueued = 4;                // runs kept while offline; older ones go
    static constexpr size_t kMaxRecording = 1000 * 1000;   // the play server takes a message of 1 MiB
    static constexpr int64_t kMaxFrames = 60LL * 60 * 30;  // half an hour of battle

    struct Config {
        bool record = false;  // record and send the battles this run plays
        bool signIn = false;  // sign in to the settings' play server by itself
        // A recording's battle start to play again (its header's "battle"), and how to set the
        // frame loop's clock to its tick and seconds.
        std::optional<nlohmann::json> replayStart;
        std::function<void(int64_t ticks, double seconds)> resumeClock;
    };
    RatedBattles(Engine& engine, Config config);
    static RatedBattles& Install(Engine& engine, Config config);
    static RatedBattles* Of(const Engine& engine) { return engine.GetSystem<RatedBattles>(); }

    // The frame loop, once per frame after the input is filled and before the frame runs: the
    // input and the tick count the frame runs at (1/60 s ticks since the loop began).
    void BeforeFrame(const InputState& input, int64_t ticks);

    void SceneLoading(const std::string& name) override;
    void LateFrame() override;

    // A battle of this run was finished and its rating is not answered yet: sent and waiting,
    // or queued for a sign-in (a headless run waits for it before it ends).
    bool Waiting() const { return finishedThisRun && (inFlight || !queue.empty()); }
    // A battle's rating is on its way to the server now.
    bool Sending() const { return inFlight; }
    // Outside the frames (a run that waits at its end): pumps the client and sends what waits.
    void Pump();
    // What this run sent and heard, for the JSON line: [{level, score, ok, rank | error}].
    const nlohmann::ordered_json& Results() const { return results; }
    // Playing a start again: the battle's level, points and fingerprint at its tally (null until
    // the tally loaded), and whether the start could be taken (error says why not).
    const nlohmann::ordered_json& ReplayResult() const { return replayResult; }
    const std::string& ReplayError() const { return replayError; }

    // The start's header field, checked; false with the reason for a start that cannot be one.
    static bool CheckStart(const nlohmann::json& start, std::string& error);

private:
    struct Recording;
    bool Eligible() const;
    void Begin();
    void Finish();
    void ResumeStart();
    void Queue(int level, int score, std::string text);
    void SendNext();
    std::vector<nlohmann::json>& Queued();  // read from the store once
    void StoreQueue();

    Engine& world;
    Config config;
    int64_t ticks = 0;
    std::unique_ptr<Recording> recording;
    bool inFlight = false;
    bool queueRead = false;
    bool finishedThisRun = false;
    std::vector<nlohmann::json> queue;  // the runs waiting to be sent, oldest first
    bool replayStarted = false;
    std::string startedAddress, startedNick;
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    nlohmann::ordered_json replayResult;
    std::string replayError;
};

}  // namespace iv::app
