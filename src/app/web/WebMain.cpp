// ironvale in the browser: the composition root of the web build. The frame loop runs on the
// page's animation frame; the page reads the game's state line and frame times through the two
// exported calls below (the browser test and the page's own clock use them).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameSetUp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/web/browser/WebBackend.h"
#include "platform/backend/web/browser/WebServices.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Services.h"
#include "platform/storage/StoreSystem.h"
#include "platform/time/Clock.h"
#include "platform/ui/InputHint.h"

namespace {

using namespace iv;

EM_JS(void, MarkFirstFrame, (), { Module.ivFirstFrame(); });
// The page's size, for the screen's shape: a phone held upright lays the game out for portrait.
EM_JS(int, PageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, PageHeight, (), { return window.innerHeight | 0; });
// A phone's or tablet's screen: hints speak of touch until a key, pad or mouse is used.
EM_JS(int, TouchScreen, (), { return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; });

struct WebGame {
    SystemClock clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WebBackend> backend;
    uint64_t flushedWrites = 0;
    bool firstFrameShown = false;
    // The cost of each frame (the game's update and the canvas's picture) in milliseconds, by
    // the page's clock, since the page last asked to start counting.
    std::vector<float> frameMs;
    std::string stateLine;
    std::string controlsLine;
};

WebGame* game = nullptr;

void Tick(void*) {
    WebGame& g = *game;
    const double start = emscripten_get_now();
    g.backend->PollGamepads();
    Screen::FitWindow(PageWidth(), PageHeight());
    g.engine->Frame();
    if (auto* render = g.engine->GetSystem<RenderSystem>()) g.backend->Present(render->frame());
    g.frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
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
    if (!game) return "null";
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
// frame's pixels: {"width":W,"height":H,"controls":[{"name":..,"x":..,"y":..,"w":..,"h":..}]}.
EMSCRIPTEN_KEEPALIVE const char* ironvale_controls_json() {
    if (!game) return "null";
    game->controlsLine = app::ControlsJson(*game->engine).dump();
    return game->controlsLine.c_str();
}

// Starts the frame-time count afresh (a measurement's first frame).
EMSCRIPTEN_KEEPALIVE void ironvale_reset_frame_times() {
    if (game) game->frameMs.clear();
}

}  // extern "C"

int main() {
    std::string error;
    if (!AssetFolder::Check(error)) {  // a page built without its data file
        logging::Writef(LogLevel::Error, "%s", error.c_str());
        return 1;
    }
    const app::Options options;
    game = new WebGame();  // lives as long as the page
    InputKinds::touchScreen = TouchScreen() != 0;
    game->engine = std::make_unique<Engine>(EngineConfig{&game->clock, options.seed});
    Screen::FitWindow(PageWidth(), PageHeight());
    Engine& engine = *game->engine;
    game->backend = WebBackend::Open(engine.input());
    WebServices::Install(engine);
    if (!app::RegisterGame(engine, options)) {
        LogError("the game could not start");
        return 1;
    }
    engine.GetSystem<AudioSystem>()->SetOutput(game->backend->audio());
    // The page hidden or shown is the phone's going to the background and back.
    // It is marked in the input, which the battle (its pause) and the ad network read.
    game->backend->AddAppEventListener([&engine](AppEvent event) {
        if (event == AppEvent::FocusGained || event == AppEvent::EnteredForeground)
            engine.input().AppBack();
        else
            engine.input().AppAway();
    });
    emscripten_set_main_loop_arg(Tick, nullptr, 0, false);
    return 0;
}
