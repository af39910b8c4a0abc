/*
 * Plays a recorded run inside a browser page, a batch of frames at a time, and answers each call
 * with JSON text. The start call parses and checks the recording, then builds a headless backend
 * and an engine in one global Replay that the step call works on. During a step, the backend's
 * input hook feeds the recording's input for each frame to the engine. The step then reports the
 * engine's state and, once the run is over, compares its hash with the recorded one. Start must
 * come before step.
 */
#include "app/web/WebReplay.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "app/BattleStateHash.h"
#include "app/Game.h"
#include "app/GameSetUp.h"
#include "app/InputReplay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/web/browser/WebServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Services.h"

namespace iv::app {

namespace {

EM_JS(int, AddressAsksReplay, (), { return new URLSearchParams(location.search).has('replay') ? 1 : 0; });
// The page's status line says where the replay is, instead of the loading line.
EM_JS(void, ShowReplayStatus, (const char* text),
      { document.getElementById('loading').textContent = UTF8ToString(text); });

// Off the page's lasting storage: a replay keeps nothing and finds nothing of an earlier one.
constexpr const char* kReplayFolder = "/replay-data";

struct Replay {
    Options options;
    std::optional<InputReplay> recording;
    // Declared before the engine, which holds a pointer to this backend's clock, so the engine
    // would be destroyed first.
    std::unique_ptr<HeadlessBackend> headless;
    std::unique_ptr<Engine> engine;
    std::string line;
    bool done = false;
};

Replay* replay = nullptr;

// Without a recorded frame count, only a quit request, from the input or from the application
// service, ends the run.
bool Done(Replay& r) {
    Engine& engine = *r.engine;
    if (engine.input().quitRequested) return true;
    if (auto* services = engine.GetSystem<Services>(); services && services->application().QuitRequested()) return true;
    return r.options.frames && engine.FrameCount() >= *r.options.frames;
}

// The text is kept in the Replay so that the returned pointer outlives the call; the next answer
// overwrites it. Needs a non-null replay.
const char* Answer(nlohmann::ordered_json j) {
    replay->line = j.dump();
    return replay->line.c_str();
}

}  // namespace

bool WebReplayWanted() {
    if (AddressAsksReplay() == 0) return false;
    ShowReplayStatus("Replay: waiting for a recording");
    return true;
}

}  // namespace iv::app

using namespace iv;
using namespace iv::app;

extern "C" {

// Sets up a fresh engine for the recording; one replay a page.
EMSCRIPTEN_KEEPALIVE const char* ironvale_replay_start(const char* text) {
    // Static because the caller reads it after the return, and a refusal can come before there is
    // a Replay to hold it.
    static std::string refused;
    auto refuse = [](std::string why) {
        ShowReplayStatus(("Replay: " + why).c_str());
        refused = nlohmann::ordered_json{{"error", std::move(why)}}.dump();
        return refused.c_str();
    };
    if (replay) return refuse("a replay has already started on this page");
    std::string error;
    auto recording = InputReplay::Parse(text ? text : "", "recording", error);
    if (!recording) return refuse(error);
    Options given;
    given.headless = true;
    if (!recording->Accepts(given, error)) return refuse(error);
    // Set only after the recording has been parsed and accepted, so a page that refused a bad text
    // can still start another.
    replay = new Replay();  // lives as long as the page
    Replay& r = *replay;
    r.options = recording->RecordedOptions(given);
    r.recording = std::move(recording);
    r.headless = std::make_unique<HeadlessBackend>(r.recording->StartDate());
    r.engine = std::make_unique<Engine>(EngineConfig{&r.headless->clock(), r.options.seed});
    if (r.options.windowSize) Screen::FitWindow(r.options.windowSize->first, r.options.windowSize->second);
    ::mkdir(kReplayFolder, 0755);
    WebServices::Install(*r.engine, kReplayFolder);
    if (!RegisterGame(*r.engine, r.options)) return refuse("the recorded run could not be set up");
    r.headless->SetInputHook([](int64_t frame, InputState& input) { replay->recording->Frame(frame, input); });
    if (auto* render = r.engine->GetSystem<RenderSystem>()) render->SetFrameWanted([] { return false; });
    if (auto* audio = r.engine->GetSystem<AudioSystem>()) audio->SetListened(false);
    return Answer({{"ok", true}});
}

// Plays up to `frames` more frames (fewer once the recording is over).
EMSCRIPTEN_KEEPALIVE const char* ironvale_replay_step(int frames) {
    if (!replay) return "null";
    Replay& r = *replay;
    for (int i = 0; i < frames && !r.done; ++i) {
        // Asked before each frame, so a large request stops at the limit: with 100 frames recorded
        // and 98 played, a step of 5 plays two.
        if (Done(r)) {
            r.done = true;
            break;
        }
        r.headless->Frame(*r.engine);
    }
    // Asked again because the loop may end on the very frame that reaches the limit; this call
    // then reports the end itself.
    r.done = r.done || Done(r);
    auto j = ReportState(*r.engine);
    j["done"] = r.done;
    std::string status = "Replay: frame " + std::to_string(r.engine->FrameCount());
    if (r.options.frames) status += " of " + std::to_string(*r.options.frames);
    if (r.done) {
        status += ", hash " + j.value("state_hash", std::string("none"));
        // A recording without a hash gets no "replay_matches" at all, rather than false.
        if (r.recording->RecordedHash()) {
            const bool same = j.value("state_hash", "") == *r.recording->RecordedHash();
            j["replay_matches"] = same;
            status += same ? " (as recorded)" : " (recorded: " + *r.recording->RecordedHash() + ")";
        }
    }
    ShowReplayStatus(status.c_str());
    return Answer(std::move(j));
}

}  // extern "C"
