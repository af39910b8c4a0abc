#include "app/OnlineRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/OnlineBattle.h"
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

// The battle's own profile folder, removed with it.
class BattleFolder {
public:
    BattleFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "ironvale-online-XXXXXX").string();
        if (ec) pattern = "/tmp/ironvale-online-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BattleFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    BattleFolder(const BattleFolder&) = delete;
    BattleFolder& operator=(const BattleFolder&) = delete;
    std::string path;
};

Options BattleOptions(const Options& run, const iv::OnlineMatch& m, const std::string& folder) {
    Options o;
    o.headless = run.headless;
    o.level = m.level;
    o.seed = m.seed;
    o.players = 2;
    o.autoplay = run.autoplay ? 1 : 0;
    o.dataDir = folder;
    o.windowSize = run.windowSize;
    o.verbose = run.verbose;
    // Nobody else's settings: no ads file, no remote configuration, no store page; both games
    // run the same defaults.
    return o;
}

OnlineMatch SideOf(const PlayClient& client, const OnlineControls& controls) {
    const iv::OnlineMatch& m = *client.Match();
    OnlineMatch side;
    side.match = m.match;
    side.side = m.side;
    side.seed = m.seed;
    side.level = m.level;
    side.nick = client.OwnNick();
    side.opponentNick = m.opponentNick;
    side.controls = controls;
    return side;
}

double WallSeconds() { return PlayClient::Now(); }
}  // namespace

OnlineControls OwnControls(Engine& run) {
    OnlineControls c;
    if (const UserProfileModule* profile = Modules::Of(run).userProfile.Get()) {
        c.joystickType = profile->settingJoystickType;
        c.joystickSize = profile->settingJoystickSize;
        c.joystickAppearance = profile->settingJoystickAppearance;
        c.vibration = profile->settingVibrationInGame;
    }
    return c;
}

PlayClient* MatchToPlay(Engine& run) {
    auto* client = run.GetSystem<PlayClient>();
    if (!client || !client->Match()) return nullptr;
    const iv::OnlineMatch& m = *client->Match();
    if (m.ended || m.match.empty()) return nullptr;
    return client;
}

nlohmann::ordered_json PlayOnlineHeadless(const Options& run, PlayClient& client, const OnlineControls& controls) {
    BattleFolder folder;
    if (folder.path.empty()) {
        logging::Writef(LogLevel::Error, "online battle: cannot make a folder for its profile");
        return nullptr;
    }
    const Options options = BattleOptions(run, *client.Match(), folder.path);
    HeadlessRun battle(options);
    if (!battle.ok()) return nullptr;
    PlayServerLink link(client);
    battle.GoOnline(link, SideOf(client, controls));
    double due = WallSeconds(), lastFrame = due;
    while (!battle.Done()) {
        const double now = WallSeconds();
        OnlineBattle& online = *battle.online();
        if (run.unpaced || now >= due || online.CatchingUp()) {
            if (battle.Turn(now)) {
                lastFrame = now;
                // Late frames are not raced through: the next is due a frame after this one.
                due = std::max(due + Lockstep::kFrameSeconds, now - Lockstep::kFrameSeconds);
                continue;
            }
        }
        if (now - lastFrame > kStalledSeconds) {
            logging::Writef(LogLevel::Error, "online battle: nothing to run for %.0f s; leaving the match",
                            kStalledSeconds);
            online.Leave();
            break;
        }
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
    auto report = battle.Report();
    client.ClearMatch();
    return report;
}

bool PlayOnlineWindowed(SdlBackend& backend, const Options& run, PlayClient& client, const OnlineControls& controls) {
    BattleFolder folder;
    if (folder.path.empty()) {
        logging::Writef(LogLevel::Error, "online battle: cannot make a folder for its profile");
        client.LeaveMatch();
        client.ClearMatch();
        return true;
    }
    const Options options = BattleOptions(run, *client.Match(), folder.path);
    // The battle's clock counts frames, as a headless one does: both games must agree on every
    // reading of it (the pause's half-second between toggles).
    ManualClock clock(SystemClock().LocalNow());
    Engine engine(EngineConfig{&clock, options.seed});
    if (!SetUpGame(engine, options)) {
        client.LeaveMatch();
        client.ClearMatch();
        return true;
    }
    PlayServerLink link(client);
    OnlineMatch side = SideOf(client, controls);
    side.headless = false;
    OnlineBattle online(engine, link, side);
    std::optional<Autoplay> bot;
    if (options.autoplay) bot.emplace(engine, side.side + 1);
    auto* audio = engine.GetSystem<AudioSystem>();
    if (audio) audio->SetOutput(backend.audio());
    auto* render = engine.GetSystem<RenderSystem>();
    InputState local;
    bool windowOpen = true;
    double due = WallSeconds();
    for (;;) {
        const double now = WallSeconds();
        backend.PumpEvents(local);
        if (local.quitRequested) {
            online.Leave();
            windowOpen = false;
            break;
        }
        if (online.ReachedTally() && engine.ActiveScene() != "4_Score") break;  // the tally was left
        // A match that ended before its tally stands with its reason until the player leaves it.
        if (!online.ReachedTally() && online.Over() &&
            (local.Pressed(Key::Escape) || local.Pressed(Key::Enter) || local.Pressed(Key::Space) ||
             local.backKeyPressed || local.padAPressed || local.padBackPressed || local.mousePressed[0]))
            break;
        if (now < due && !online.CatchingUp()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(due - now, 0.002)));
            continue;
        }
        online.Poll(now);
        if (!online.Ready(now)) {
            // The field stands with its notice; the window keeps answering.
            if (render) {
                render->Draw();
                backend.Present(render->frame());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        engine.input() = local;
        if (bot && !online.ReachedTally()) {
            bot->Step();
            local = engine.input();
        }
        InputState frame = local;
        online.Frame(frame);
        engine.input() = frame;
        clock.Advance(static_cast<double>(engine.FrameCount() + 1) / 60 - clock.Seconds());
        engine.Frame();
        online.Ran();
        if (render && !online.CatchingUp()) backend.Present(render->frame());
        due = std::max(due + Lockstep::kFrameSeconds, now - Lockstep::kFrameSeconds);
    }
    if (audio) audio->SetOutput(nullptr);
    client.ClearMatch();
    return windowOpen;
}

}  // namespace iv::app
