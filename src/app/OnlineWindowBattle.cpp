#include "app/OnlineWindowBattle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/BattleStateHash.h"
#include "game/Modules.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/ScreenLayout.h"

namespace iv::app {

namespace {

std::filesystem::path TempParent(const std::string& parent) {
    if (!parent.empty()) return parent;
    std::error_code ec;
    auto dir = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : dir;
}

// Whether some process holds the lock file `name` in the folder open as `dir`; a missing file
// counts as free, anything odd (a link, a file of another user) as held.
bool HeldIn(int dir, const char* name, bool& found) {
    found = false;
    const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno != ENOENT;
    found = true;
    struct stat st {};
    bool held = fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid();
    if (!held) held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);  // lets go of the lock, if it was taken
    return held;
}

}  // namespace

BattleFolder::BattleFolder(const std::string& parent) {
    std::string pattern = (TempParent(parent) / (std::string(kPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return;
    path = pattern;
    lockFd = open((path + "/" + kLockFile).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        lockFd = -1;
    }
}

BattleFolder::~BattleFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
    if (lockFd >= 0) close(lockFd);
}

int BattleFolder::RemoveLeftBehind(const std::string& parent) {
    // Only a game killed outright leaves one behind; a young folder without its lock file may be
    // one being made this moment, so it waits its turn.
    constexpr auto kYoungest = std::chrono::hours(1);
    const std::filesystem::path where = TempParent(parent);
    std::error_code ec;
    std::filesystem::directory_iterator it(where, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kPrefix, 0) != 0 || name.size() != std::strlen(kPrefix) + 6) continue;
        const std::string full = it->path().string();
        const int dir = open(full.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0) continue;  // a link, a file, or not ours to open
        struct stat st {};
        bool keep = fstat(dir, &st) != 0 || st.st_uid != getuid();
        bool ownLock = false, dataLock = false;
        if (!keep) keep = HeldIn(dir, kLockFile, ownLock) || HeldIn(dir, DataFolderLock::kFileName, dataLock);
        if (!keep && !ownLock) {
            const auto age =
                std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
            keep = age < kYoungest;
        }
        close(dir);
        if (keep) continue;
        std::error_code gone;
        std::filesystem::remove_all(full, gone);  // removes links inside, never what they point to
        // Another game starting at the same moment may have removed it first: that is no fault.
        if (gone && gone != std::errc::no_such_file_or_directory) {
            LogWarn("cannot remove the battle folder " + full + " a stopped game left: " + gone.message());
        } else if (!gone) {
            ++removed;
        }
    }
    if (removed > 0) LogInfo("removed " + std::to_string(removed) + " battle folder(s) a stopped game left behind");
    return removed;
}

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

bool ResumeKeptMatch(Engine& run) {
    const UserProfileModule* profile = Modules::Of(run).userProfile.Get();
    if (!profile) return false;
    const KeyValueStore* store = StoreSystem::Of(run);
    if (store && PlayClient::HasKeptMatch(*store, profile->playServer2Players))
        PlayClient::Of(run).Start(profile->playServer2Players,
                                  profile->playerNick.empty() ? "PLAYER" : profile->playerNick);
    return true;
}

PlayClient* MatchToPlay(Engine& run) {
    auto* client = run.GetSystem<PlayClient>();
    if (!client || !client->Match()) return nullptr;
    const iv::OnlineMatch& m = *client->Match();
    if (m.ended || m.match.empty() || (m.resumed && !m.joined)) return nullptr;
    return client;
}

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

std::optional<InputReplay> RecordBattle(const Options& run, const Options& battle, const OnlineMatch& side,
                                        DateTime start, std::string& error) {
    if (run.recordFile.empty()) return std::nullopt;
    Options recorded = battle;
    recorded.windowSize.reset();  // the battle's own layout is the replay's to choose
    recorded.onlineNicks = side.side == 0 ? std::array<std::string, 2>{side.nick, side.opponentNick}
                                          : std::array<std::string, 2>{side.opponentNick, side.nick};
    auto recording = InputReplay::Record(run.recordFile, recorded, start, error);
    if (!recording) logging::Writef(LogLevel::Error, "%s", error.c_str());
    return recording;
}

std::string FinishRecording(InputReplay& recording, Engine& battle) {
    std::string error;
    const auto* hash = BattleStateHash::Of(battle);
    if (!recording.Finish(battle.FrameCount(), hash ? hash->Text() : "", error))
        logging::Writef(LogLevel::Error, "%s", error.c_str());
    return error;
}

bool LeavesEndedMatch(const InputState& in) {
    const auto any = [](const auto& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); };
    const bool touched =
        std::any_of(in.pointers.begin(), in.pointers.end(), [](const Pointer& p) { return p.pressed; });
    return in.Pressed(Key::Escape) || in.Pressed(Key::Enter) || in.Pressed(Key::Space) || in.backKeyPressed ||
           in.padAPressed || in.padBackPressed || any(in.padPressed) || any(in.mousePressed) || touched;
}

// The battle's clock counts frames, as a headless one does: both games must agree on every
// reading of it (the pause's half-second between toggles).
OnlineWindowBattle::OnlineWindowBattle(const Options& run, PlayClient& client, const OnlineControls& controls,
                                       const SetUp& setUp, double now)
    : client(client), controls(controls), runOptions(run), clock(SystemClock().LocalNow()) {
    if (!Prepare(run)) return;
    if (!setUp(*eng, options)) {
        failed = true;
        client.LeaveMatch();
        return;
    }
    Begin(run, now);
}

OnlineWindowBattle::OnlineWindowBattle(const Options& run, PlayClient& client, const OnlineControls& controls,
                                       const SetUpSteps& steps)
    : client(client), controls(controls), runOptions(run), clock(SystemClock().LocalNow()) {
    if (Prepare(run)) setUpSteps = steps(*eng, options);
}

bool OnlineWindowBattle::Prepare(const Options& run) {
    if (folder.path.empty()) {
        logging::Writef(LogLevel::Error, "online battle: cannot make a folder for its profile");
        failed = true;
        client.LeaveMatch();
        return false;
    }
    options = BattleOptions(run, *client.Match(), folder.path);
    eng = std::make_unique<Engine>(EngineConfig{&clock, options.seed});
    return true;
}

// The engine is made: the battle joins the match and its frames start.
void OnlineWindowBattle::Begin(const Options& run, double now) {
    link = std::make_unique<PlayServerLink>(client);
    OnlineMatch side = SideOf(client, controls);
    side.headless = false;
    online = std::make_unique<OnlineBattle>(*eng, *link, side);
    if (options.autoplay) bot = MakeMatchBot(*eng, side.side + 1);
    recording = RecordBattle(run, options, side, clock.LocalNow(), recordingError);
    due = now;
}

OnlineWindowBattle::Turn OnlineWindowBattle::Step(double now, InputState& local) {
    if (failed) return Turn::Left;
    if (!online) {
        if (nextStep < setUpSteps.size() && !setUpSteps[nextStep++]()) {
            failed = true;
            client.LeaveMatch();
            return Turn::Left;
        }
        if (nextStep == setUpSteps.size()) {
            setUpSteps.clear();
            Begin(runOptions, now);
        }
        return Turn::NotDue;
    }
    Engine& engine = *eng;
    const bool left = (online->ReachedTally() && engine.ActiveScene() != "4_Score") ||
                      // A match that ended before its tally stands with its reason until the player leaves it.
                      (!online->ReachedTally() && online->Over() && LeavesEndedMatch(local));
    if (left) {
        if (recording) {
            recordingError = FinishRecording(*recording, engine);
            recording.reset();
        }
        return Turn::Left;
    }
    if (now < due && !online->CatchingUp()) return Turn::NotDue;
    online->Poll(now);
    if (!online->Ready(now)) {
        // No frame runs meanwhile, and the layouts follow the screen's shape after a frame: the
        // field that stands is laid out for the shape it is shown in (a phone turned while it waits).
        ScreenLayouts::Of(engine).Refresh();
        return Turn::Waiting;
    }
    engine.input() = local;
    if (bot && !online->ReachedTally()) {
        bot->Step();
        local = engine.input();
    }
    InputState frame = local;
    online->Frame(frame);
    if (recording) recording->Frame(engine.FrameCount() + 1, frame);
    engine.input() = frame;
    clock.Advance(static_cast<double>(engine.FrameCount() + 1) / 60 - clock.Seconds());
    engine.Frame();
    online->Ran();
    // Late frames are not raced through: the next is due a frame after this one.
    due = std::max(due + Lockstep::kFrameSeconds, now - Lockstep::kFrameSeconds);
    return Turn::Ran;
}

}  // namespace iv::app
