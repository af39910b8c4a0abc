/*
 * Plays the client's current match in an engine of its own, either without a window or in the SDL
 * window it is given. Both loops read the wall clock, offer the battle a turn and sleep briefly
 * when no frame is due. The headless one keeps its own pace, may record the battle and returns its
 * report; the windowed one leaves the pacing to OnlineWindowBattle and presents the picture. When
 * a loop ends, the client's match is cleared so that it is not taken for a running one.
 */
#include "app/OnlineRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/OnlineBattle.h"
#include "app/OnlineWindowBattle.h"
#include "app/PlayServerLink.h"
#include "game/Modules.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"

namespace iv::app {

namespace {
// A battle with nothing to run for this long (no input of the other side, no end from the
// server, which ends a match a player left within 30 s) is given up.
constexpr double kStalledSeconds = 60;

double WallSeconds() { return PlayClient::Now(); }
}  // namespace

nlohmann::ordered_json PlayOnlineHeadless(const Options& run, PlayClient& client, const OnlineControls& controls) {
    BattleFolder folder;
    if (folder.path.empty()) {
        logging::Writef(LogLevel::Error, "online battle: cannot make a folder for its profile");
        return nullptr;
    }
    // The client must already hold a match, since it is dereferenced here.
    const Options options = BattleOptions(run, *client.Match(), folder.path);
    HeadlessRun battle(options);
    if (!battle.ok()) return nullptr;
    PlayServerLink link(client);
    const OnlineMatch side = SideOf(client, controls);
    battle.GoOnline(link, side);
    std::string recordingError;
    std::optional<InputReplay> recording = RecordBattle(run, options, side, battle.StartDate(), recordingError);
    // The battle gets a pointer to this local, which must stay in place until FinishRecording
    // below. Without a recording the battle is still played, and the reason goes into the report.
    if (recording) battle.RecordInto(&*recording);
    // due is when the next paced frame may run. It moves on one frame at a time but trails the
    // clock by at most one: counted in frames, due at 10 and run at 15 it becomes max(11, 14) =
    // 14, and the rest of the delay is dropped.
    double due = WallSeconds(), lastFrame = due;
    while (!battle.Done()) {
        const double now = WallSeconds();
        OnlineBattle& online = *battle.online();
        // Catching up ignores the pace, so a game that joined mid-match reaches the present frame
        // sooner.
        if (run.unpaced || now >= due || online.CatchingUp()) {
            if (battle.Turn(now)) {
                lastFrame = now;
                // Late frames are not raced through: the next is due a frame after this one.
                due = std::max(due + Lockstep::kFrameSeconds, now - Lockstep::kFrameSeconds);
                continue;
            }
        }
        // Also reached when a due turn ran nothing. lastFrame moves only when a frame has run, so
        // this measures the time without progress, not the length of the battle.
        if (now - lastFrame > kStalledSeconds) {
            logging::Writef(LogLevel::Error, "online battle: nothing to run for %.0f s; leaving the match",
                            kStalledSeconds);
            online.Leave();
            break;
        }
        // Keeps the wait from taking a whole core; unpaced runs sleep a tenth as long so as to
        // lose little time.
        std::this_thread::sleep_for(std::chrono::microseconds(run.unpaced ? 100 : 1000));
    }
    // --screenshot: the battle's last frame (its tally), since the battle is what the run showed last.
    if (!run.screenshot.empty())
        if (auto* render = battle.engine().GetSystem<RenderSystem>()) {
            render->Draw();
            std::string error;
            if (!PngWriter::Write(render->frame(), run.screenshot, error))
                logging::Writef(LogLevel::Error, "screenshot: %s", error.c_str());
        }
    if (recording) recordingError = FinishRecording(*recording, battle.engine());
    auto report = battle.Report();
    // Both a recording that could not start and one that could not be finished are told here; the
    // battle's own result stands either way.
    if (!recordingError.empty()) report["online"]["recording_error"] = recordingError;
    client.ClearMatch();
    return report;
}

// Returns whether the window is still open: false only when the player closed it during the
// battle.
bool PlayOnlineWindowed(SdlBackend& backend, const Options& run, PlayClient& client, const OnlineControls& controls) {
    OnlineWindowBattle battle(run, client, controls, SetUpGame, WallSeconds());
    if (!battle.ok()) {
        client.ClearMatch();
        // No battle was played, but the window was not closed either, so the answer is true.
        return true;
    }
    Engine& engine = battle.engine();
    auto* audio = engine.GetSystem<AudioSystem>();
    if (audio) audio->SetOutput(backend.audio());
    auto* render = engine.GetSystem<RenderSystem>();
    InputState local;
    bool windowOpen = true;
    for (bool over = false; !over;) {
        backend.PumpEvents(local);
        if (local.quitRequested) {
            // Tells the match before the engine goes, and skips the turn: no frame runs after a
            // request to quit.
            battle.battle().Leave();
            windowOpen = false;
            break;
        }
        switch (battle.Step(WallSeconds(), local)) {
            // The break leaves only the switch, so the flag is what ends the loop.
            case OnlineWindowBattle::Turn::Left: over = true; break;
            case OnlineWindowBattle::Turn::NotDue: std::this_thread::sleep_for(std::chrono::milliseconds(1)); break;
            case OnlineWindowBattle::Turn::Waiting:
                // The field stands with its notice; the window keeps answering.
                if (render) {
                    render->Draw();
                    backend.Present(render->frame());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                break;
            case OnlineWindowBattle::Turn::Ran:
                // Frames run while catching up are not presented, so the window does not slow them
                // down.
                if (render && !battle.battle().CatchingUp()) backend.Present(render->frame());
                break;
        }
    }
    // The battle's engine is destroyed on return while the backend lives on, so the output is
    // detached first.
    if (audio) audio->SetOutput(nullptr);
    client.ClearMatch();
    return windowOpen;
}

}  // namespace iv::app
