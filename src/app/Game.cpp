#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <tuple>

#include "app/Autoplay.h"
#include "app/BattleStateHash.h"
#include "app/GameSetUp.h"
#include "app/InputReplay.h"
#include "app/MatchReplay.h"
#include "app/OnlineAutopilot.h"
#include "app/OnlineRun.h"
#include "app/RatedBattles.h"
#include "game/Modules.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/TextFiles.h"
#include "platform/net/WebSocketClient.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/Services.h"

namespace iv::app {

bool SetUpGame(Engine& engine, const Options& options) {
    std::string servicesError;
    DesktopServiceOptions serviceOptions;
    serviceOptions.dataDir = options.dataDir;
    serviceOptions.adsFile = options.adsFile;
    serviceOptions.remoteConfigFile = options.remoteConfigFile;
    serviceOptions.pingHost = options.pingHost;
    serviceOptions.dev = options.dev;
    serviceOptions.windowed = !options.headless;
    serviceOptions.storePage = options.storePage;
    if (!DesktopServices::Install(engine, serviceOptions, servicesError)) {
        logging::Writef(LogLevel::Error, "%s", servicesError.c_str());
        return false;
    }
    return RegisterGame(engine, options);
}

namespace {
using WallClock = std::chrono::steady_clock;

bool ShouldStop(const Options& o, Engine& engine, double elapsedSeconds) {
    if (engine.input().quitRequested) return true;
    if (auto* services = engine.GetSystem<Services>(); services && services->application().QuitRequested()) return true;
    if (o.frames && engine.FrameCount() >= *o.frames) return true;
    if (o.seconds && elapsedSeconds >= *o.seconds - 1e-9) return true;
    if (!o.untilScene.empty() && engine.ActiveScene() == o.untilScene &&
        engine.SceneLoadedFrame() == engine.FrameCount())
        return true;
    return false;
}

// Whether the frame being drawn is the last of the run: ShouldStop as it will read once the
// frame is over. Asked while the frame draws, so a scene that is about to load counts as loaded.
bool IsLastFrame(const Options& o, Engine& engine, double elapsedSeconds) {
    if (ShouldStop(o, engine, elapsedSeconds)) return true;
    return !o.untilScene.empty() && engine.PendingScene() == o.untilScene;
}

// --submit-rating: the finished run's level and score with its recording, to the play server of
// the settings; waits for the verdict (the server replays the recording) within the online time.
nlohmann::ordered_json SubmitRating(Engine& engine, const Options& options, int level, int64_t score) {
    const auto recording = ReadTextFile(options.recordFile);
    if (!recording) return {{"ok", false}, {"error", "cannot read the recording " + options.recordFile}};
    PlayClient& client = PlayClient::Of(engine);
    if (client.status() != PlayClient::Status::Online) {
        const UserProfileModule* profile = Modules::Of(engine).userProfile.Get();
        client.Start(profile ? profile->playServer2Players : options.playServer,
                     profile && !profile->playerNick.empty() ? profile->playerNick : "PLAYER");
    }
    const double end = PlayClient::Now() + options.onlineSeconds;
    while (client.status() != PlayClient::Status::Online && PlayClient::Now() < end &&
           client.status() != PlayClient::Status::Refused && client.status() != PlayClient::Status::BadAddress) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (client.status() != PlayClient::Status::Online) return {{"ok", false}, {"error", client.StatusText()}};
    std::optional<nlohmann::ordered_json> verdict;
    client.SubmitRating(level, score, *recording, [&](bool ok, int rank, const std::string& why) {
        verdict = ok ? nlohmann::ordered_json{{"ok", true}, {"rank", rank}, {"level", level}, {"score", score}}
                     : nlohmann::ordered_json{{"ok", false}, {"error", why}};
    });
    while (!verdict && PlayClient::Now() < end) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return verdict ? *verdict
                   : nlohmann::ordered_json{{"ok", false}, {"error", "no answer from the play server in time"}};
}

// Writes --screenshot, closes a recording and writes the run's JSON line; returns the exit status.
int FinishRun(Engine& engine, const Options& options, WallClock::time_point wallStart, InputReplay* replay,
              const OnlineAutopilot* online = nullptr) {
    int status = 0;
    bool recorded = false;
    if (replay && replay->IsRecording()) {
        std::string error;
        if (!replay->Finish(engine.FrameCount(), BattleStateHash::Of(engine) ? BattleStateHash::Of(engine)->Text() : "",
                            error)) {
            logging::Writef(LogLevel::Error, "%s", error.c_str());
            status = 2;
        } else {
            recorded = true;
        }
    }
    auto* render = engine.GetSystem<RenderSystem>();
    if (!options.screenshot.empty() && render) {
        // A run of zero frames still has a picture, and so does one whose last frame came sooner
        // than it could be told (a scene loaded by a destructor).
        if (render->LastDrawnFrame() != engine.FrameCount()) render->Draw();
        std::string error;
        if (!PngWriter::Write(render->frame(), options.screenshot, error)) {
            logging::Writef(LogLevel::Error, "screenshot: %s", error.c_str());
            status = 2;
        }
    }
    auto report = ReportState(engine);
    if (online) {
        report["online"] = online->Report();
        if (online->Failed()) status = 3;
    }
    if (RatedBattles* rated = RatedBattles::Of(engine)) {
        // A headless run ends once the battles it finished are rated (or the time is up); a window
        // closed at a tally waits a moment for the answer on its way, so the run is not sent again.
        const double end = PlayClient::Now() + (options.headless ? options.onlineSeconds : 3.0);
        while ((options.headless ? rated->Waiting() : rated->Sending()) && PlayClient::Now() < end) {
            const auto state = PlayClient::Of(engine).status();
            if (state == PlayClient::Status::Refused || state == PlayClient::Status::BadAddress) break;
            rated->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!rated->Results().empty() || rated->Waiting()) report["rated"] = rated->Results();
        if (replay && !replay->IsRecording() && replay->OfOneBattle()) {
            if (!rated->ReplayError().empty()) {
                logging::Writef(LogLevel::Error, "%s", rated->ReplayError().c_str());
                status = 2;
            }
            report["rated"] = rated->ReplayResult();
        }
    }
    if (options.submitRating) {
        const auto rating =
            recorded ? SubmitRating(engine, options, report.value("level", 1), report.value("sessionScore", int64_t(0)))
                     : nlohmann::ordered_json{{"ok", false}, {"error", "the run's recording was not written"}};
        if (!rating.value("ok", false)) {
            logging::Writef(LogLevel::Error, "the rating was not taken: %s", rating.value("error", "").c_str());
            status = 3;
        }
        report["rating"] = rating;
    }
    logging::FlushRepeats();
    if (options.controls) report["controls"] = ControlsJson(engine);
    if (replay && !replay->IsRecording() && replay->RecordedHash()) {
        // A battle's recording holds that battle's own fingerprint, taken as its tally loaded.
        const auto& rated = report.contains("rated") ? report["rated"] : nlohmann::ordered_json();
        const std::string reached =
            replay->OfOneBattle() ? (rated.is_object() ? rated.value("battle_hash", std::string()) : std::string())
                                  : report.value("state_hash", std::string());
        report["replay_matches"] = reached == *replay->RecordedHash();
    }
    report["wall_seconds"] = std::chrono::duration<double>(WallClock::now() - wallStart).count();
    std::cout << report.dump() << std::endl;
    return status;
}

// What the window shows until the renderer draws the game: a dark screen with a thin edge, so
// the scaling and bars can be seen.
Framebuffer BlankFrame() {
    Framebuffer f;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            bool edge = x == 0 || y == 0 || x == f.width - 1 || y == f.height - 1;
            uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
            p[0] = edge ? 90 : 18;
            p[1] = edge ? 96 : 20;
            p[2] = edge ? 110 : 26;
            p[3] = 255;
        }
    return f;
}

// The frame to present this frame; the renderer's framebuffer once there is one.
const Framebuffer& FrameToPresent(Engine& engine, const Framebuffer& fallback) {
    const auto* render = engine.GetSystem<RenderSystem>();
    return render ? render->frame() : fallback;
}

// The run's own battles rated on the play server of the settings, or a rated battle's recording
// played again; never in a run that sends its rating itself or plays back a whole run, nor in
// the unattended online steps, which sign in themselves.
RatedBattles& InstallRatedBattles(Engine& engine, const Options& options, const InputReplay* replay,
                                  std::function<void(int64_t, double)> resumeClock) {
    RatedBattles::Config config;
    const bool replaying = replay && !replay->IsRecording();
    if (replaying && replay->OfOneBattle() && !options.battleStart.empty())
        config.replayStart = nlohmann::json::parse(options.battleStart, nullptr, false);
    config.record = !replaying && !options.submitRating && options.invite.empty() && !options.acceptInvitations;
    config.signIn = config.record;
    config.resumeClock = std::move(resumeClock);
    return RatedBattles::Install(engine, std::move(config));
}

// Runs the headless frames until the options say stop; false when the game cannot be set up.
// Sets the game up for headless frames: no picture but a screenshot's, no mix heard.
bool StartHeadless(Engine& engine, HeadlessBackend& headless, const Options& options, InputReplay* replay,
                   bool rateBattles = false) {
    // The screen a headless run stands for: a tall one lays the game out for portrait.
    if (options.windowSize) Screen::FitWindow(options.windowSize->first, options.windowSize->second);
    if (!SetUpGame(engine, options)) return false;
    RatedBattles* rated = nullptr;
    if (rateBattles) {
        HeadlessBackend* backend = &headless;
        rated = &InstallRatedBattles(engine, options, replay,
                                     [backend](int64_t ticks, double seconds) { backend->ResumeAt(ticks, seconds); });
        if (replay && replay->OfOneBattle())
            headless.SetTickHook([replay](int64_t frame) { return replay->TicksOf(frame); });
    }
    if (replay || rated)
        headless.SetInputHook([replay, rated, backend = &headless](int64_t frame, InputState& input) {
            if (replay) replay->Frame(frame, input);
            if (rated) rated->BeforeFrame(input, backend->Ticks());
        });
    // Nobody sees a headless frame: only a screenshot's, the last, is drawn.
    if (auto* render = engine.GetSystem<RenderSystem>()) {
        if (options.screenshot.empty())
            render->SetFrameWanted([] { return false; });
        else
            render->SetFrameWanted([&] { return IsLastFrame(options, engine, headless.clock().Seconds()); });
    }
    // Nor is a headless mix heard: the sounds only run their course.
    if (auto* audio = engine.GetSystem<AudioSystem>()) audio->SetListened(false);
    return true;
}

// A match that starts on the way (the play-server client signed in and invited or accepted) is
// what the run was for: its battle is played and its report is the run's.
bool RunHeadlessFrames(Engine& engine, HeadlessBackend& headless, const Options& options, InputReplay* replay,
                       std::optional<nlohmann::ordered_json>& battle, OnlineAutopilot* online = nullptr) {
    if (!StartHeadless(engine, headless, options, replay, true)) return false;
    std::optional<Bots> bot;
    // A replay's frames already hold the bot's keys.
    if (options.autoplay && !(replay && !replay->IsRecording())) bot.emplace(engine, options.autoplay);
    std::function<void(InputState&)> answerAds;
    if (bot) answerAds = [&bot](InputState& input) { bot->AnswerFullScreenAd(input); };
    // The play server answers in real time, so a run that talks to it keeps real time too: a frame
    // takes 1/60 s. A run that only rates what it played plays at full speed: one that submits its
    // recording at the end, or one that begins in a battle and takes no online steps.
    const bool realTime = !options.playServer.empty() && (online || (!options.submitRating && !options.level));
    auto nextFrame = WallClock::now();
    bool lookedForKeptMatch = replay && !replay->IsRecording();
    while (!ShouldStop(options, engine, headless.clock().Seconds())) {
        if (bot) bot->Step();
        headless.Frame(engine, answerAds);
        if (!lookedForKeptMatch) lookedForKeptMatch = ResumeKeptMatch(engine);
        // After the frame, whose pump brought what the server said: a match is noted before the
        // battle takes it.
        if (online) {
            online->Step();
            if (online->Failed()) break;
        }
        if (PlayClient* client = MatchToPlay(engine)) {
            if (replay) replay->Stop();  // the file is the battle's from here
            battle = PlayOnlineHeadless(options, *client, OwnControls(engine));
            return !battle->is_null();
        }
        if (realTime) {
            nextFrame += std::chrono::microseconds(16667);
            const auto now = WallClock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else if (now - nextFrame > std::chrono::milliseconds(100))
                nextFrame = now;  // far behind: no racing to catch up
        }
    }
    return true;
}

int RunHeadless(const Options& options, std::optional<InputScript> script, std::optional<InputReplay>& replay,
                DateTime start, WallClock::time_point wallStart) {
    HeadlessBackend headless(start);
    if (script) headless.SetScript(std::move(*script));
    Engine engine(EngineConfig{&headless.clock(), options.seed});
    std::optional<OnlineAutopilot> online;
    if (!options.invite.empty() || options.acceptInvitations) online.emplace(engine, options);
    std::optional<nlohmann::ordered_json> battle;
    if (!RunHeadlessFrames(engine, headless, options, replay ? &*replay : nullptr, battle, online ? &*online : nullptr))
        return 2;
    if (battle) {
        if (online) (*battle)["online_steps"] = online->Report();
        (*battle)["wall_seconds"] = std::chrono::duration<double>(WallClock::now() - wallStart).count();
        std::cout << battle->dump() << std::endl;
        const auto& figures = (*battle)["online"];
        if (figures.contains("recording_error")) return 2;
        if (figures.value("reached_tally", false)) return 0;
        logging::Writef(LogLevel::Error, "the online battle ended before its tally: %s",
                        figures.value("ended", std::string("the run stopped")).c_str());
        return 3;
    }
    return FinishRun(engine, options, wallStart, replay ? &*replay : nullptr, online ? &*online : nullptr);
}

// Real time in whole 1/60 s ticks, paced to the engine's target frame rate (vsync, where the
// driver has it, paces too; the sleep only covers displays that do not): a frame takes one tick,
// or the ticks real time moved on when it came late (at most 20), so a slow machine keeps time
// and a rated battle's replay reads the same seconds to the last bit.
//
// A recorded or replayed run keeps the simulated clock of a headless run (one tick a frame,
// paced to real time), so its frames are the same whatever the machine.
int RunWindowed(const Options& options, std::optional<InputScript> script, std::optional<InputReplay>& replay,
                DateTime start, WallClock::time_point wallStart) {
    std::string error;
    SdlBackendConfig config;
    if (options.windowSize) std::tie(config.windowWidth, config.windowHeight) = *options.windowSize;
    auto backend = SdlBackend::Open(config, error);
    if (!backend) {
        logging::Writef(LogLevel::Error, "%s; use --headless to run without a window", error.c_str());
        return 2;
    }
    SystemClock systemClock;
    ManualClock clock(start);
    const bool fixedSteps = replay.has_value();
    Engine engine(EngineConfig{&clock, options.seed});
    if (!SetUpGame(engine, options)) return 2;
    const bool replaying = replay && !replay->IsRecording();
    int64_t ticks = 0;
    // Half a tick early, so the frames the loop paces to real time fall mid-tick.
    double tickOrigin = systemClock.Seconds() - ManualClock::kTickSeconds / 2;
    RatedBattles& rated =
        InstallRatedBattles(engine, options, replay ? &*replay : nullptr, [&ticks, &clock](int64_t t, double seconds) {
            ticks = t;
            clock.Set(seconds);
        });
    auto* audio = engine.GetSystem<AudioSystem>();
    audio->SetOutput(backend->audio());
    // Leaving the window and coming back is the desktop's going to the background and back: the
    // backend marks it in the input (appAway), which the battle and the ad network read.
    const Framebuffer blank = BlankFrame();
    const double begin = clock.Seconds();
    double nextFrame = systemClock.Seconds();
    std::optional<Bots> bot;
    if (options.autoplay && !replaying) bot.emplace(engine, options.autoplay);
    std::optional<OnlineAutopilot> online;
    if (!options.invite.empty() || options.acceptInvitations) online.emplace(engine, options);
    bool lookedForKeptMatch = replaying;
    while (!ShouldStop(options, engine, clock.Seconds() - begin)) {
        int64_t step = 1;
        if (replaying && replay->OfOneBattle()) {
            step = replay->TicksOf(engine.FrameCount() + 1);
        } else if (!fixedSteps) {
            const auto due =
                static_cast<int64_t>(std::floor((systemClock.Seconds() - tickOrigin) / ManualClock::kTickSeconds));
            step = std::clamp<int64_t>(due - ticks, 1, 20);
            // Far behind (a stop in a debugger, a suspended machine): go on from now.
            if (due - ticks > 20)
                tickOrigin = systemClock.Seconds() - static_cast<double>(ticks + step) * ManualClock::kTickSeconds;
        }
        ticks += step;
        clock.AdvanceToTick(ticks);
        backend->PumpEvents(engine.input());
        if (script && !replaying) script->ApplyUntil(clock.Seconds() - begin, engine.input());
        if (bot) {
            bot->Step();
            bot->AnswerFullScreenAd(engine.input());
        }
        if (replay) replay->Frame(engine.FrameCount() + 1, engine.input());
        rated.BeforeFrame(engine.input(), ticks);
        engine.Frame();
        backend->Present(FrameToPresent(engine, blank));
        if (!lookedForKeptMatch) lookedForKeptMatch = ResumeKeptMatch(engine);
        if (online) {
            online->Step();
            if (online->Failed()) break;
        }
        if (PlayClient* client = replaying ? nullptr : MatchToPlay(engine)) {
            // The battle has the window and the sound until its tally is left.
            audio->SetOutput(nullptr);
            if (replay) replay->Stop();  // the file is the battle's from here
            if (!PlayOnlineWindowed(*backend, options, *client, OwnControls(engine))) break;
            audio->SetOutput(backend->audio());
            nextFrame = systemClock.Seconds();
            tickOrigin =
                nextFrame - static_cast<double>(ticks) * ManualClock::kTickSeconds - ManualClock::kTickSeconds / 2;
            continue;
        }
        if (ShouldStop(options, engine, clock.Seconds() - begin)) break;  // no wait after the last frame
        const double frameSeconds = 1.0 / (engine.targetFrameRate > 0 ? engine.targetFrameRate : 60);
        nextFrame += frameSeconds;
        const double now = systemClock.Seconds();
        if (now > nextFrame + frameSeconds)
            nextFrame = now;  // far behind: do not race to catch up
        else if (nextFrame > now)
            std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame - now));
    }
    audio->SetOutput(nullptr);
    return FinishRun(engine, options, wallStart, replay ? &*replay : nullptr, online ? &*online : nullptr);
}
}  // namespace

// A fresh engine is a fresh run, as a new process would start it: its own game state and a
// spawn clock that counts from this run's start.
struct HeadlessRun::Rig {
    explicit Rig(const Options& o)
        : options(o),
          start(SystemClock().LocalNow()),
          headless(start),
          engine(EngineConfig{&headless.clock(), o.seed}) {}
    Options options;
    DateTime start;
    HeadlessBackend headless;
    Engine engine;
    bool ok = false;
    std::optional<Bots> bot;
    std::function<void(InputState&)> answerAds;
    std::unique_ptr<OnlineBattle> online;
    std::optional<Autoplay> ownBot;  // online: this side's bot
    InputState local;                // online: the run's own input, apart from the frames'
    InputReplay* recording = nullptr;
};

HeadlessRun::HeadlessRun(const Options& options) : rig(std::make_unique<Rig>(options)) {
    Rig& p = *rig;
    if (!options.inputFile.empty()) {
        std::string error;
        auto script = InputScript::Load(options.inputFile, error);
        if (!script) {
            logging::Writef(LogLevel::Error, "%s", error.c_str());
            return;
        }
        p.headless.SetScript(std::move(*script));
    }
    p.ok = StartHeadless(p.engine, p.headless, p.options, nullptr);
    if (!p.ok) return;
    if (p.options.autoplay) p.bot.emplace(p.engine, p.options.autoplay);
    if (p.bot) p.answerAds = [this](InputState& input) { rig->bot->AnswerFullScreenAd(input); };
}

HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::ok() const { return rig->ok; }

bool HeadlessRun::Done() const {
    return !rig->ok || ShouldStop(rig->options, rig->engine, rig->headless.clock().Seconds()) ||
           (rig->online && rig->online->Over());
}

void HeadlessRun::GoOnline(MatchLink& link, const OnlineMatch& match) {
    Rig& p = *rig;
    p.online = std::make_unique<OnlineBattle>(p.engine, link, match);
    p.bot.reset();
    p.answerAds = nullptr;  // no ad comes in an online battle
    if (p.options.autoplay) p.ownBot.emplace(p.engine, match.side + 1);
    p.headless.SetInputHook([this](int64_t frame, InputState& input) {
        rig->local = input;
        rig->online->Frame(input);
        if (rig->recording) rig->recording->Frame(frame, input);
    });
}

void HeadlessRun::RecordInto(InputReplay* recording) { rig->recording = recording; }

DateTime HeadlessRun::StartDate() const { return rig->start; }

bool HeadlessRun::Turn(double now) {
    Rig& p = *rig;
    if (!p.online) {
        Frame();
        return true;
    }
    p.online->Poll(now);
    if (!p.online->Ready(now)) return false;
    // The bot and the keys go on from the run's own input, not from the last frame's.
    if (!p.online->ReachedTally()) p.engine.input() = p.local;
    if (p.ownBot) p.ownBot->Step();
    p.headless.Frame(p.engine, p.answerAds);
    p.online->Ran();
    return true;
}

OnlineBattle* HeadlessRun::online() { return rig->online.get(); }

void HeadlessRun::Frame() {
    Rig& p = *rig;
    if (p.bot) p.bot->Step();
    p.headless.Frame(p.engine, p.answerAds);
}

nlohmann::ordered_json HeadlessRun::Report() {
    if (!rig->ok) return nullptr;
    logging::FlushRepeats();
    auto report = ReportState(rig->engine);
    if (rig->online) report["online"] = rig->online->Report();
    return report;
}

Engine& HeadlessRun::engine() { return rig->engine; }

nlohmann::ordered_json PlayHeadless(const Options& options) {
    HeadlessRun run(options);
    while (!run.Done()) run.Frame();
    return run.Report();
}

int RunGame(const Options& given) {
    auto wallStart = WallClock::now();
    if (!given.replayMatch.empty()) {
        std::string error;
        const auto log = ReadTextFile(given.replayMatch);
        const auto result = log ? ReplayMatch(*log, given, error) : nlohmann::ordered_json();
        if (result.is_null()) {
            logging::Writef(LogLevel::Error, "%s: %s", given.replayMatch.c_str(),
                            log ? error.c_str() : "cannot read the match's log");
            return 2;
        }
        std::cout << nlohmann::ordered_json{{"match_replay", result}}.dump() << std::endl;
        return 0;
    }
    Options options = given;
    std::optional<InputReplay> replay;
    DateTime start = SystemClock().LocalNow();
    std::string error;
    if (!given.playServerCa.empty()) {
        const auto pem = ReadTextFile(given.playServerCa);
        if (!pem || pem->find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
            logging::Writef(LogLevel::Error, "--play-server-ca %s: %s", given.playServerCa.c_str(),
                            pem ? "holds no PEM certificate" : "cannot be read");
            return 2;
        }
        net::TrustCertificatesFrom(given.playServerCa);
    }
    if (!given.replayFile.empty()) {
        replay = InputReplay::Load(given.replayFile, error);
        if (!replay) {
            logging::Writef(LogLevel::Error, "%s", error.c_str());
            return 2;
        }
        if (!replay->Accepts(given, error)) {
            logging::Writef(LogLevel::Error, "%s", error.c_str());
            return 2;
        }
        options = replay->RecordedOptions(given);
        start = replay->StartDate();
    } else if (!given.recordFile.empty()) {
        if (!options.playCsv.empty()) {
            // Read once, here: the recording keeps the text the battle is built from.
            std::error_code ec;
            options.playCsvText =
                std::filesystem::is_regular_file(options.playCsv, ec) ? ReadTextFile(options.playCsv) : std::nullopt;
            if (!options.playCsvText) {
                logging::Writef(LogLevel::Error, "cannot read level CSV %s", options.playCsv.c_str());
                return 2;
            }
        }
        replay = InputReplay::Record(given.recordFile, options, start, error);
        if (!replay) {
            logging::Writef(LogLevel::Error, "%s", error.c_str());
            return 2;
        }
    }
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        script = InputScript::Load(options.inputFile, error);
        if (!script) {
            logging::Writef(LogLevel::Error, "%s", error.c_str());
            return 2;
        }
    }
    if (options.headless) return RunHeadless(options, std::move(script), replay, start, wallStart);
    return RunWindowed(options, std::move(script), replay, start, wallStart);
}

}  // namespace iv::app
