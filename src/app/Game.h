// The composition root: builds the engine for a run, registers the game, drives the frames and
// writes the run's JSON line.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/OnlineBattle.h"
#include "platform/core/Engine.h"
#include "platform/time/Clock.h"

namespace iv::app {

class InputReplay;

// Runs the game with these options; returns the process exit status.
int RunGame(const Options& options);

// Plays a headless run to its end without writing anything; returns the JSON report (no
// "wall_seconds"), or a null report when the game could not be set up. Benchmarks use it.
nlohmann::ordered_json PlayHeadless(const Options& options);

// One headless run of PlayHeadless, driven a frame at a time by its caller: the tests play two
// of them in one process, a frame of each in turn.
class HeadlessRun {
public:
    explicit HeadlessRun(const Options& options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // False when the game could not be set up.
    bool ok() const;
    // The options say stop (or the game could not be set up).
    bool Done() const;
    // One frame: the bot's move, then the frame.
    void Frame();
    // The JSON report (no "wall_seconds"); null when the game could not be set up.
    nlohmann::ordered_json Report();
    Engine& engine();

    // Makes this run one side of an online battle over the link, before its first frame: its
    // bot (with --autoplay) drives that side's tank alone, and a frame runs only on both sides'
    // input. Then drive it with Turn, not Frame.
    void GoOnline(MatchLink& link, const OnlineMatch& match);
    // One turn of the loop at `now` (seconds of the caller's clock): takes in what the link
    // brought and runs the next frame when it can; true when a frame ran.
    bool Turn(double now);
    OnlineBattle* online();
    // Online: each frame's input, as both sides' buttons made it, goes into the recording too.
    void RecordInto(InputReplay* recording);
    // The local date and time the run's clock started at.
    DateTime StartDate() const;

private:
    struct Rig;
    std::unique_ptr<Rig> rig;
};

// Adds the game's systems to a fresh engine, registers every scene and loads the start-up scene
// (which goes on to the scene or level the options ask for); false, reported on stderr, when the
// services cannot start or the scene is unknown. Benchmarks drive the frames themselves after it.
bool SetUpGame(Engine& engine, const Options& options);

// The keys of the headless JSON line that describe the engine's state.
nlohmann::ordered_json ReportState(Engine& engine);
// The screen's size and every control a finger can press on it now, with the area it answers
// in, in screen pixels: {"width":W,"height":H,"controls":[{"name":..,"x":..,"y":..,"w":..,"h":..}]}.
nlohmann::ordered_json ControlsJson(const Engine& engine);

}  // namespace iv::app
