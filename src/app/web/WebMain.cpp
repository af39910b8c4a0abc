// ironvale in the browser: the composition root of the web build. The frame loop runs on the
// page's animation frame; the page reads the game's state line, its controls and frame times
// through the exported calls below (the browser test and the page's own clock use them), and
// reaches the game through the others (its text box, its being closed).
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameSetUp.h"
#include "app/OnlineWindowBattle.h"
#include "app/web/WebReplay.h"
#include "game/Modules.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/web/browser/WebBackend.h"
#include "platform/backend/web/browser/WebServices.h"
#include "platform/backend/web/browser/WebTextEntry.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Services.h"
#include "platform/storage/StoreSystem.h"
#include "platform/time/Clock.h"
#include "platform/ui/InputHint.h"

namespace {

using namespace iv;

EM_JS(void, MarkFirstFrame, (), { Module.ivFirstFrame(); });
// The screen is kept awake while a battle runs (the page asks for a wake lock).
EM_JS(void, BattleRunning, (int running), { Module.ivBattleRunning(!!running); });
// A phone's or tablet's screen: hints speak of touch until a key, pad or mouse is used.
EM_JS(int, TouchScreen, (), { return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; });

// One line of the game's log on the page's console, by its level (LogLevel's order).
EM_JS(void, ConsoleLine, (int level, const char* line), { Module.ivConsoleLine(level, UTF8ToString(line)); });

constexpr const char* kBattleScene = "3_Game";

// Runs f in a task of its own, next: a message to the page, not a timer, since a browser holds
// timers set from timers back at least 4 ms each after the first few.
void NextTask(void (*f)(void*)) { emscripten_set_immediate(f, nullptr); }

struct WebGame {
    SystemClock clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WebBackend> backend;
    std::unique_ptr<WebTextEntry> textEntry;
    uint64_t flushedWrites = 0;
    int battleShown = -1;
    bool firstFrameShown = false;
    // The cost of each frame (the game's update and the canvas's picture) in milliseconds, by
    // the page's clock, since the page last asked to start counting.
    std::vector<float> frameMs;
    std::string stateLine;
    std::string controlsLine;
    std::vector<std::function<bool()>> setUp;
    bool ready = false;  // set up, the frames running
    // A match the page's play-server client found is played in a battle engine of its own,
    // which has the canvas and the sound until its tally (or its ended notice) is left.
    std::unique_ptr<app::OnlineWindowBattle> online;
    std::string onlineLine;    // the last online battle's figures, for the page
    double onlineStartMs = 0;  // the longest animation frame of the battle engine's making
    bool lookedForKeptMatch = false;
};

WebGame* game = nullptr;

// Writes what the profile would write at its next save tick (the files are copied out after
// it): the page is going away or out of sight, and may never run another frame.
void SaveNow() {
    if (!game || !game->ready) return;
    if (UserProfileModule* profile = Modules::Of(*game->engine).userProfile.Get()) profile->WritePendingSaves();
}

// The battle's engine: the page's services over a folder of its own in the page's memory (never
// copied out to its lasting storage), then the game, a step an animation frame (made in one, the
// engine held up the frame that started the match).
std::vector<std::function<bool()>> BattleEngineSteps(Engine& engine, const app::Options& options) {
    std::vector<std::function<bool()>> steps = {[&engine, &options] {
        WebServices::Install(engine, options.dataDir);
        return true;
    }};
    for (auto& step : app::GameSetUpSteps(engine, options)) steps.push_back(std::move(step));
    return steps;
}

// The online battle's figures and the state of its engine (the state hash) as the page reads them.
void NoteOnline(bool playing) {
    WebGame& g = *game;
    nlohmann::ordered_json j;
    j["playing"] = playing;
    j["start_ms"] = g.onlineStartMs;
    j["online"] = g.online->battle().Report();
    j["state"] = app::ReportState(g.online->engine());
    g.onlineLine = j.dump();
}

void SetOutput(Engine& engine, AudioOutput* output) {
    if (auto* audio = engine.GetSystem<AudioSystem>()) audio->SetOutput(output);
}

// Hands the canvas to a match the page's client holds, the first frame it holds it.
void StartOnline() {
    WebGame& g = *game;
    PlayClient* client = app::MatchToPlay(*g.engine);
    if (!client) return;
    app::Options run;
    run.headless = false;
    const double start = emscripten_get_now();
    g.online = std::make_unique<app::OnlineWindowBattle>(run, *client, app::OwnControls(*g.engine),
                                                         app::OnlineWindowBattle::SetUpSteps(BattleEngineSteps));
    g.onlineStartMs = emscripten_get_now() - start;
    if (!g.online->ok()) {
        g.online.reset();
        client->ClearMatch();
    }
}

// One step of the battle engine's making an animation frame; the canvas and the sound are the
// battle's once it stands.
void OnlineSetUpTick() {
    WebGame& g = *game;
    const double start = emscripten_get_now();
    g.online->Step(PlayClient::Now(), g.engine->input());
    g.onlineStartMs = std::max(g.onlineStartMs, emscripten_get_now() - start);
    g.engine->input().BeginFrame();  // a press meanwhile is not the battle's first frame's
    if (!g.online->ok()) {
        g.online.reset();
        if (auto* client = g.engine->GetSystem<PlayClient>()) client->ClearMatch();
        return;
    }
    if (!g.online->Started()) return;
    SetOutput(*g.engine, nullptr);
    SetOutput(g.online->engine(), g.backend->audio());
    NoteOnline(true);
}

// At most this many frames of a battle catching up run in one animation frame: the page keeps
// answering while a late game runs to the other's frame.
constexpr int kCatchUpFramesPerTick = 8;
// A frame due within this much of the animation frame runs in it: the screen's refresh is
// rarely exactly the battle's 60 frames a second, and the next chance is a whole refresh away.
constexpr double kDueSlackSeconds = 0.004;

// One animation frame of the online battle: never waits; a frame that cannot run yet shows the
// field as it stands, with its notice. The page's events since the last frame are its input.
void OnlineTick() {
    WebGame& g = *game;
    app::OnlineWindowBattle& battle = *g.online;
    InputState& local = g.engine->input();
    auto* render = battle.engine().GetSystem<RenderSystem>();
    bool left = false;
    for (int turn = 0; turn < kCatchUpFramesPerTick && !left; ++turn) {
        const auto step = battle.Step(PlayClient::Now() + kDueSlackSeconds, local);
        if (step == app::OnlineWindowBattle::Turn::Left) left = true;
        if (step == app::OnlineWindowBattle::Turn::Waiting && render) {
            render->Draw();
            g.backend->Present(render->frame());
        }
        if (step == app::OnlineWindowBattle::Turn::Ran) {
            local.BeginFrame();  // the events that ran in this frame are spent
            if (render && !battle.battle().CatchingUp()) g.backend->Present(render->frame());
            if (battle.battle().CatchingUp()) continue;
        }
        break;
    }
    if (!left) return;
    NoteOnline(false);
    SetOutput(battle.engine(), nullptr);
    SetOutput(*g.engine, g.backend->audio());
    g.online.reset();
    if (auto* client = g.engine->GetSystem<PlayClient>()) client->ClearMatch();
    local.BeginFrame();
}

void Tick(void*) {
    WebGame& g = *game;
    const double start = emscripten_get_now();
    WebBackend::FitViewport();
    g.backend->PollGamepads();
    if (!g.lookedForKeptMatch) g.lookedForKeptMatch = app::ResumeKeptMatch(*g.engine);
    if (!g.online) StartOnline();
    if (g.online && !g.online->Started()) {
        OnlineSetUpTick();
        g.frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
        return;
    }
    if (g.online) {
        OnlineTick();
        g.frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
        if (g.battleShown != 1) {
            g.battleShown = 1;
            BattleRunning(1);
        }
        return;
    }
    g.engine->Frame();
    if (auto* render = g.engine->GetSystem<RenderSystem>()) g.backend->Present(render->frame());
    g.textEntry->Update();
    g.frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
    if (const int battle = g.engine->ActiveScene() == kBattleScene ? 1 : 0; battle != g.battleShown) {
        g.battleShown = battle;
        BattleRunning(battle);
    }
    if (!g.firstFrameShown) {
        g.firstFrameShown = true;
        MarkFirstFrame();
    }
    // The page's files live in memory until copied out: every write of the store is copied out
    // in the frame that made it.
    if (auto* store = StoreSystem::Of(*g.engine); store && store->WritesLanded() != g.flushedWrites) {
        g.flushedWrites = store->WritesLanded();
        WebBackend::FlushFiles();
    }
    // The page's events until the next frame belong to it.
    g.engine->input().BeginFrame();
}

}  // namespace

extern "C" {

// The headless run's JSON line, with the frame times counted so far (median and worst, ms).
EMSCRIPTEN_KEEPALIVE const char* ironvale_state_json() {
    if (!game || !game->ready) return "null";
    auto j = app::ReportState(*game->engine);
    std::vector<float> sorted = game->frameMs;
    std::sort(sorted.begin(), sorted.end());
    j["frameCount"] = sorted.size();
    j["frameMedianMs"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    j["frameWorstMs"] = sorted.empty() ? 0.0 : sorted.back();
    j["frameP99Ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
    game->stateLine = j.dump();
    return game->stateLine.c_str();
}

// The screen's size and the hit areas of every control a finger can press on it now, in the
// frame's pixels: {"width":W,"height":H,"controls":[{"name":..,"x":..,"y":..,"w":..,"h":..}]};
// in a battle also "field": the 26 x 26 playfield's rectangle on the screen.
EMSCRIPTEN_KEEPALIVE const char* ironvale_controls_json() {
    if (!game || !game->ready) return "null";
    // The screen shown: an online battle's while it has the canvas.
    Engine& shown = game->online && game->online->Started() ? game->online->engine() : *game->engine;
    auto j = app::ControlsJson(shown);
    if (const Camera* camera = Camera::Main(shown); camera && shown.ActiveScene() == kBattleScene) {
        const Vec2 a = camera->WorldToScreen({-13, 0}), b = camera->WorldToScreen({13, -26});
        j["field"] = {{"x", std::min(a.x, b.x)},
                      {"y", std::min(a.y, b.y)},
                      {"w", std::abs(b.x - a.x)},
                      {"h", std::abs(b.y - a.y)}};
    }
    game->controlsLine = j.dump();
    return game->controlsLine.c_str();
}

// The page's text box took (1) or lost (0) the focus.
EMSCRIPTEN_KEEPALIVE void ironvale_text_focus(int focused) {
    if (game && game->ready) game->textEntry->Focus(focused != 0);
}

// The page's text box holds `value`; returns the field's text (what the field kept of it).
EMSCRIPTEN_KEEPALIVE const char* ironvale_text_value(const char* value) {
    static const std::string none;
    return game && game->ready ? game->textEntry->SetValue(value ? value : "").c_str() : none.c_str();
}

// The page is being closed or left (pagehide): the saves the profile has waiting are written and
// copied out now.
EMSCRIPTEN_KEEPALIVE void ironvale_page_hidden() {
    if (!game || !game->ready) return;
    SaveNow();
    WebBackend::FlushFilesNow();
}

// The page's online battle: {"playing":..,"online":{its lockstep figures},"state":{its engine's
// state line, with the state hash}}, of the battle running or else the last one; null before any.
EMSCRIPTEN_KEEPALIVE const char* ironvale_online_json() {
    if (!game || !game->ready) return "null";
    if (game->online && game->online->Started()) NoteOnline(true);
    return game->onlineLine.empty() ? "null" : game->onlineLine.c_str();
}

// Starts the frame-time count afresh (a measurement's first frame).
EMSCRIPTEN_KEEPALIVE void ironvale_reset_frame_times() {
    if (game) game->frameMs.clear();
}

}  // extern "C"

namespace {

// The engine, its backend and services, in a task of its own; then the set-up's steps.
void SetUpStep(void*);

void MakeEngine(void*) {
    static const app::Options options;
    InputKinds::touchScreen = TouchScreen() != 0;
    game->engine = std::make_unique<Engine>(EngineConfig{&game->clock, options.seed});
    WebBackend::FitViewport();  // a new engine starts wide
    Engine& engine = *game->engine;
    game->backend = WebBackend::Open(engine.input());
    game->textEntry = std::make_unique<WebTextEntry>(engine);
    WebServices::Install(engine);
    game->setUp = app::GameSetUpSteps(engine, options);
    NextTask(SetUpStep);
}

// The set-up's steps, one a task (a long one would hold the page's first frames back), then the
// frame loop.
void SetUpStep(void*) {
    static size_t next = 0;
    Engine& engine = *game->engine;
    if (next < game->setUp.size()) {
        if (!game->setUp[next++]()) {
            LogError("the game could not start");
            return;
        }
        NextTask(SetUpStep);
        return;
    }
    game->setUp.clear();
    engine.GetSystem<AudioSystem>()->SetOutput(game->backend->audio());
    // The page hidden or shown is the phone's going to the background and back.
    // It is marked in the input, which the battle (its pause) and the ad network read.
    game->backend->AddAppEventListener([&engine](AppEvent event) {
        if (event == AppEvent::FocusGained || event == AppEvent::EnteredForeground)
            engine.input().AppBack();
        else
            engine.input().AppAway();
        // Hidden, a page may be closed at any moment: a save waiting for its tick goes out now
        // (the backend copies the files out after this).
        if (event == AppEvent::EnteredBackground) SaveNow();
    });
    game->ready = true;
    emscripten_set_main_loop_arg(Tick, nullptr, 0, false);
    NextTask(Tick);  // the first picture without waiting for the screen's next refresh
}

}  // namespace

int main() {
    // The game's log goes to the page's console: every line, as a developer's note (debug), but
    // a warning or an error, which says something is wrong. No log file: the page has no folder
    // a player could open.
    logging::SetVerbose(true);
    logging::SetConsoleSink(
        [](LogLevel level, const std::string& line) { ConsoleLine(static_cast<int>(level), line.c_str()); });
    std::string error;
    if (!AssetFolder::Check(error)) {  // a page built without its data file
        logging::Writef(LogLevel::Error, "%s", error.c_str());
        return 1;
    }
    // A replay page plays the recording it is given instead (WebReplay.h).
    if (app::WebReplayWanted()) return 0;
    game = new WebGame();  // lives as long as the page
    // The runtime has just started in this task: the engine comes in a task of its own.
    NextTask(MakeEngine);
    return 0;
}
