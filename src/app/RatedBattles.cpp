/*
 * Records one-player battles as they are played and sends each finished one to the play server for
 * its rating; given a replayStart, it puts a recorded battle's starting state into the game
 * instead. SceneLoading drives both: it begins or resumes at the battle scene and closes a
 * recording at the next scene. In between, BeforeFrame must be called ahead of each engine frame
 * with that frame's input. Finished recordings wait in a stored queue, and SendNext submits its
 * front entry, one at a time, while the client is online.
 */
#include "app/RatedBattles.h"

#include <climits>
#include <cmath>

#include "app/BattleStateHash.h"
#include "app/InputReplay.h"
#include "game/GameSession.h"
#include "game/Modules.h"
#include "game/PlayClient.h"
#include "game/UserProfileModule.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/StoreSystem.h"

namespace iv::app {

namespace {
using Json = nlohmann::ordered_json;
constexpr const char* kBattleScene = "3_Game";
constexpr const char* kTallyScene = "4_Score";

// nlohmann::json writes a double with enough digits to read the same value back, so the clocks
// pass through the recording's text unchanged.
Json ClocksJson(const Engine::ClockState& c) {
    return {{"time", c.time.time},
            {"delta", c.time.deltaTime},
            {"unscaledDelta", c.time.unscaledDeltaTime},
            {"realtime", c.time.realtimeSinceStartup},
            {"fixedTime", c.time.fixedTime},
            {"fixedUnscaled", c.time.fixedUnscaledTime},
            {"levelStart", c.time.levelStartTime},
            {"timeScale", c.time.timeScale},
            {"last", c.lastClockSeconds},
            {"origin", c.startClockSeconds}};
}

// These names must match the keys of ClocksJson and ClocksFrom: CheckStart looks for exactly this
// list, and ClocksFrom then reads its keys untested.
constexpr const char* kClockFields[] = {"time",          "delta",      "unscaledDelta", "realtime", "fixedTime",
                                        "fixedUnscaled", "levelStart", "timeScale",     "last",     "origin"};

// On a const object, operator[] with a missing key is undefined behaviour, so j must have passed
// CheckStart.
Engine::ClockState ClocksFrom(const nlohmann::json& j) {
    Engine::ClockState c;
    c.time.time = j["time"].get<double>();
    c.time.deltaTime = j["delta"].get<double>();
    c.time.unscaledDeltaTime = j["unscaledDelta"].get<double>();
    c.time.realtimeSinceStartup = j["realtime"].get<double>();
    c.time.fixedTime = j["fixedTime"].get<double>();
    c.time.fixedUnscaledTime = j["fixedUnscaled"].get<double>();
    c.time.levelStartTime = j["levelStart"].get<double>();
    c.time.timeScale = j["timeScale"].get<double>();
    c.lastClockSeconds = j["last"].get<double>();
    c.startClockSeconds = j["origin"].get<double>();
    return c;
}

// The whole numbers of the start and the bounds each must keep: a start from outside sets the
// run's tank and the profile's balances, so none may stand outside what a game can reach.
struct Whole {
    const char* group;
    const char* field;
    // Both ends are allowed: a stage of 1 or 6 passes, 0 and 7 do not.
    int64_t low, high;
};
// Every upper bound fits an int (the largest is 1000000000, below 2147483647), which ResumeStart
// relies on when it reads these fields with get<int>.
constexpr Whole kWholes[] = {{"run", "stage", 1, 6},
                             {"run", "life", 0, 1000},
                             {"run", "class", 1, 5},
                             {"run", "sessionScore", 0, 1000000000},
                             {"profile", "coins", 0, 100000000},
                             {"profile", "lives", 0, 100000000},
                             {"profile", "stars", 0, 100000000},
                             {"profile", "shields", 0, 100000000},
                             {"profile", "shovels", 0, 100000000},
                             {"profile", "joystickType", 0, 10},
                             {"profile", "joystickAppearance", 0, 100}};
}  // namespace

struct RatedBattles::Recording {
    // One JSON object a line: the header from Begin, a line for each frame that BeforeFrame could
    // not foretell, and the end line from Finish.
    std::string text;
    // The input of the frame before, an empty state at the start; BeforeFrame derives the expected
    // input from it.
    InputState last;
    int64_t startFrame = 0;  // the frame in which the battle's scene loaded
    int level = 1;
    // Once set, BeforeFrame adds nothing more, and SceneLoading drops the recording without
    // calling Finish.
    bool tooLong = false;
};

RatedBattles::RatedBattles(Engine& engine, Config c) : world(engine), config(std::move(c)) {}

RatedBattles& RatedBattles::Install(Engine& engine, Config config) {
    return engine.AddSystem(std::make_unique<RatedBattles>(engine, std::move(config)));
}

// Tests what ResumeStart reads without tests of its own, and stops at the first fault. Each return
// uses the comma operator: error is assigned first, then false is returned.
bool RatedBattles::CheckStart(const nlohmann::json& start, std::string& error) {
    if (!start.is_object()) return error = "the battle's start is not an object", false;
    // A parsed -1 is a signed number and 1.0 a floating one, so both are refused here; the cap
    // lets ResumeStart read the seed as uint32_t without loss.
    if (!start.contains("seed") || !start["seed"].is_number_unsigned() || start["seed"].get<uint64_t>() > UINT32_MAX)
        return error = "the battle's start has no seed", false;
    // The cast comes before the multiplication, so the product is worked out in 64 bits.
    if (!start.contains("ticks") || !start["ticks"].is_number_unsigned() ||
        start["ticks"].get<uint64_t>() > static_cast<uint64_t>(InputReplay::kMaxFrames) * 20)
        return error = "the battle's start has no tick count", false;
    // Missing clocks become a null value, which the is_object test then refuses; the reference
    // keeps the conditional's temporary alive.
    const auto& clocks = start.contains("clocks") ? start["clocks"] : nlohmann::json();
    if (!clocks.is_object()) return error = "the battle's start has no clocks", false;
    for (const char* f : kClockFields) {
        if (!clocks.contains(f) || !clocks[f].is_number()) return error = std::string("no clock ") + f, false;
        const double v = clocks[f].get<double>();
        if (!std::isfinite(v) || v < 0 || v > 1e9)
            return error = std::string("the clock ") + f + " is out of range", false;
    }
    for (const char* group : {"run", "profile"})
        if (!start.contains(group) || !start[group].is_object())
            return error = std::string("the battle's start has no ") + group, false;
    for (const Whole& w : kWholes) {
        const auto& g = start[w.group];
        // An unsigned number too large for int64_t turns negative in get<int64_t> and so falls
        // under low, since no low is below 0.
        if (!g.contains(w.field) || !g[w.field].is_number_integer() || g[w.field].get<int64_t>() < w.low ||
            g[w.field].get<int64_t>() > w.high)
            return error = std::string("the battle's ") + w.field + " is missing or out of range", false;
    }
    const auto& run = start["run"];
    for (const char* f : {"pantone"})
        if (!run.contains(f) || !run[f].is_boolean())
            return error = std::string("the battle's ") + f + " is missing", false;
    const auto& profile = start["profile"];
    // Unlike the clocks, the spawn time may be negative, down to -1e9. The size test is a negated
    // range so that NaN, for which both comparisons are false, is refused as well.
    if (!run.contains("lastSpawnTime") || !run["lastSpawnTime"].is_number() ||
        !std::isfinite(run["lastSpawnTime"].get<double>()) || std::fabs(run["lastSpawnTime"].get<double>()) > 1e9 ||
        !profile.contains("joystickSize") || !profile["joystickSize"].is_number() ||
        !(profile["joystickSize"].get<double>() >= 0.1 && profile["joystickSize"].get<double>() <= 10))
        return error = "the battle's spawn clock or joystick size is missing or out of range", false;
    return true;
}

// The tick count is kept up to date even with no recording open: Begin writes it into the start,
// and the first recorded frame's step is counted from it.
void RatedBattles::BeforeFrame(const InputState& input, int64_t nowTicks) {
    const int64_t step = nowTicks - ticks;
    ticks = nowTicks;
    if (!recording || recording->tooLong) return;
    Recording& r = *recording;
    // FrameCount() + 1 is the frame about to run. When the scene loaded in frame 100, the first
    // call after it gives 100 + 1 - 100 = 1.
    const int64_t frame = world.FrameCount() + 1 - r.startFrame;
    // What the frame holds if nothing new happened: the last input after BeginFrame. A frame equal
    // to it that took one tick gets no line, so a reader of the recording must fill such gaps in
    // the same way.
    InputState expected = r.last;
    expected.BeginFrame();
    if (!InputReplay::Same(input, expected) || step != 1) {
        Json j;
        j["f"] = frame;
        // A frame 3 ticks after the last is written with "ticks" 3; a line without the key stands
        // for a step of 1.
        if (step != 1) j["ticks"] = step;
        // Kept in a named value because items() only refers to it: before C++23, a temporary in
        // the loop's head would be gone by the first pass.
        const Json state = InputReplay::ToJson(input);
        for (auto& [k, v] : state.items()) j[k] = v;
        r.text += j.dump();
        r.text += '\n';
    }
    r.last = input;
    // Tested after the line is added, so the text may pass the limit by that one line; the flag
    // then stops any further growth.
    if (frame > kMaxFrames || r.text.size() > kMaxRecording) {
        r.tooLong = true;
        logging::Writef(LogLevel::Info, "this battle of level %d is too long to be rated", r.level);
    }
}

// Begin dereferences the profile without a test because this has already found it.
bool RatedBattles::Eligible() const {
    if (!config.record) return false;
    const RunState& run = GameSession::Of(world).run;
    const UserProfileModule* profile = Modules::Of(world).userProfile.Get();
    // Built-in levels alone: a map of the player's own is not in the server's game.
    return profile && !profile->playServer2Players.empty() && run.players == 1 && !run.online &&
           run.constructedLevel == 0 && run.currentLevelNumber >= 1;
}

// The order matters: an open recording is finished or dropped, a replay's figures are taken, rated
// is cleared, and only then may a new battle begin. Loading the battle scene from itself therefore
// drops the old recording before another can start.
void RatedBattles::SceneLoading(const std::string& name) {
    if (recording) {
        if (name == kTallyScene && !recording->tooLong)
            Finish();
        else if (name != kTallyScene)
            logging::Writef(LogLevel::Info, "the battle of level %d was left before its tally: not rated",
                            recording->level);
        recording.reset();
    }
    // Only the first tally counts, as the result is no longer null afterwards. ResumeStart
    // requires the battle to load in frame 1, hence the 1 taken off: a tally loading in frame 3601
    // gives 3600 frames, as Finish would count them.
    if (config.replayStart && replayStarted && replayResult.is_null() && name == kTallyScene) {
        const BattleStateHash* hash = BattleStateHash::Of(world);
        replayResult = {{"level", GameSession::Of(world).run.currentLevelNumber},
                        {"score", GameSession::Of(world).battle.playerScoreAtThisLevel},
                        {"frames", world.FrameCount() - 1},
                        {"battle_hash", hash ? hash->BattleText() : ""}};
    }
    // Rated or not, a battle ends with its scene.
    GameSession::Of(world).run.rated = false;
    if (name != kBattleScene) return;
    if (config.replayStart) {
        // With a replayStart nothing is recorded: the first battle scene takes the start, and
        // later ones run as they are.
        if (!replayStarted) ResumeStart();
        return;
    }
    if (Eligible()) Begin();
}

// Gives the battle a start that can be written down and made again. The physics world is dealt
// with first, so when it cannot start afresh, the seed, the hash and the run are still untouched.
void RatedBattles::Begin() {
    auto* physics = world.GetSystem<PhysicsWorld>();
    BattleStateHash* hash = BattleStateHash::Of(world);
    // The same world a fresh game has: else the battle's contacts could come in another order.
    if (!physics || !hash || !physics->StartAfresh()) {
        logging::Write(LogLevel::Warn, "physics outlived the last scene: this battle is not rated");
        return;
    }
    RunState& run = GameSession::Of(world).run;
    const UserProfileModule& profile = *Modules::Of(world).userProfile.Get();
    // The seed is drawn from the game's own generator, which is then seeded with it, so the
    // battle's later draws follow from this one number.
    const auto seed = static_cast<uint32_t>(world.random().draw(1, INT_MAX));
    world.random().Seed(seed);
    // ResumeStart calls this right after seeding too, so the hash of a battle and that of its
    // replay start from the same point.
    hash->StartBattle();
    run.rated = true;
    recording = std::make_unique<Recording>();
    recording->startFrame = world.FrameCount();
    recording->level = run.currentLevelNumber;
    const Engine::ClockState clocks = world.SavedClocks();
    // The loop's clock reads its start date plus its seconds: the start it had is the one the
    // replay's must have for the same local time.
    const DateTime startDate = world.LocalNow().AddSeconds(-static_cast<int64_t>(clocks.lastClockSeconds));
    // A field added here also needs its test in CheckStart and its reading in ResumeStart;
    // otherwise the replay starts from another state than the battle did.
    Json battle;
    battle["seed"] = seed;
    battle["ticks"] = ticks;
    battle["clocks"] = ClocksJson(clocks);
    battle["run"] = {{"stage", run.currentStage},
                     {"life", run.playerLife},
                     {"class", run.playerClass},
                     {"pantone", run.player1PantoneEnable},
                     {"sessionScore", run.playerSessionScore},
                     {"lastSpawnTime", run.lastSpawnTime}};
    battle["profile"] = {
        {"coins", profile.purchaseBalanceCoins},       {"lives", profile.purchaseBalanceLife},
        {"stars", profile.purchaseBalanceStars},       {"shields", profile.purchaseBalanceShields},
        {"shovels", profile.purchaseBalanceShovels},   {"joystickType", profile.settingJoystickType},
        {"joystickSize", profile.settingJoystickSize}, {"joystickAppearance", profile.settingJoystickAppearance}};
    Json header;
    header["ironvale_recording"] = InputReplay::kFormat;
    header["seed"] = seed;
    header["level"] = run.currentLevelNumber;
    header["window"] = {Screen::Width(), Screen::Height()};
    // This is when the clock started, not the battle: at 12:01:30 local time with 90.7 clock
    // seconds, the cast drops the fraction and the header says 12:00:00.
    header["start"] = {startDate.year, startDate.month,  startDate.day,
                       startDate.hour, startDate.minute, startDate.second};
    header["battle"] = battle;
    // dump() without an indent gives a single line, since JSON escapes line breaks inside strings;
    // the newline therefore separates the records.
    recording->text = header.dump() + '\n';
}

// Puts the recorded start into this game: physics, clocks, seed and hash, then the run's and the
// profile's values. On an error it returns before any of those values is set, and replayError says
// why.
void RatedBattles::ResumeStart() {
    // Set ahead of the tests, so a start that failed is not tried again at a later battle scene.
    replayStarted = true;
    const nlohmann::json& start = *config.replayStart;
    // A --level run loads its battle at the end of its first frame; the recording counts from there.
    if (world.FrameCount() != 1) {
        replayError = "the recorded battle did not load in the replay's first frame";
        return;
    }
    auto* physics = world.GetSystem<PhysicsWorld>();
    BattleStateHash* hash = BattleStateHash::Of(world);
    UserProfileModule* profile = Modules::Of(world).userProfile.Get();
    // StartAfresh stands last because || stops at the first failure: the physics world is only
    // touched once the hash and the profile are known to be there.
    if (!physics || !hash || !profile || !physics->StartAfresh()) {
        replayError = "the replay's game cannot take the battle's start";
        return;
    }
    const Engine::ClockState clocks = ClocksFrom(start["clocks"]);
    world.RestoreClocks(clocks);
    // Hands the caller the tick count and the seconds the engine's clocks were just set to, so its
    // own clock can go on from the same reading.
    if (config.resumeClock) config.resumeClock(start["ticks"].get<int64_t>(), clocks.lastClockSeconds);
    world.random().Seed(start["seed"].get<uint32_t>());
    hash->StartBattle();
    RunState& run = GameSession::Of(world).run;
    const auto& r = start["run"];
    run.currentStage = r["stage"].get<int>();
    run.playerLife = r["life"].get<int>();
    run.playerClass = r["class"].get<int>();
    run.player1PantoneEnable = r["pantone"].get<bool>();
    run.playerSessionScore = r["sessionScore"].get<int>();
    run.lastSpawnTime = r["lastSpawnTime"].get<float>();
    // SceneLoading cleared this just before the call; it is set as Begin sets it, so code that
    // looks at it takes the same path in the replay.
    run.rated = true;
    const auto& p = start["profile"];
    profile->purchaseBalanceCoins = p["coins"].get<int>();
    profile->purchaseBalanceLife = p["lives"].get<int>();
    profile->purchaseBalanceStars = p["stars"].get<int>();
    profile->purchaseBalanceShields = p["shields"].get<int>();
    profile->purchaseBalanceShovels = p["shovels"].get<int>();
    profile->settingJoystickType = p["joystickType"].get<int>();
    profile->settingJoystickSize = p["joystickSize"].get<float>();
    profile->settingJoystickAppearance = p["joystickAppearance"].get<int>();
}

// Runs while the tally scene is loading, with the battle's score and hash still to be read.
void RatedBattles::Finish() {
    Recording& r = *recording;
    const BattleStateHash* hash = BattleStateHash::Of(world);
    // A battle loaded in frame 100 whose tally loads in frame 3700 has 3600 frames, the same count
    // BeforeFrame's numbers follow.
    const int64_t frames = world.FrameCount() - r.startFrame;
    r.text += Json{{"end", frames}, {"state_hash", hash ? hash->BattleText() : ""}}.dump();
    r.text += '\n';
    const int score = GameSession::Of(world).battle.playerScoreAtThisLevel;
    // The end line was added after BeforeFrame's last test and can itself carry the text over the
    // limit.
    if (r.text.size() > kMaxRecording) {
        logging::Writef(LogLevel::Info, "the battle of level %d is too long to be rated", r.level);
        return;
    }
    finishedThisRun = true;
    // Moves the text out and leaves the emptied Recording for SceneLoading to reset.
    Queue(r.level, score, std::move(r.text));
    SendNext();
}

// The client is pumped first, so an answer that arrives there clears inFlight and the next run can
// go out in the same call.
void RatedBattles::Pump() {
    PlayClient::Of(world).Pump();
    SendNext();
}

// Reads the stored queue on the first call and returns the member from then on. Text that does not
// parse as an array gives an empty queue, and an entry without a whole level, a whole score and a
// recording text is left out.
std::vector<nlohmann::json>& RatedBattles::Queued() {
    if (queueRead) return queue;
    queueRead = true;
    KeyValueStore* store = StoreSystem::Of(world);
    if (!store) return queue;
    std::string why;
    auto parsed = JsonText::Parse(store->GetString(kQueueKey, "[]"), why);
    if (!parsed || !parsed->is_array()) return queue;
    for (auto& run : *parsed)
        if (run.is_object() && run.contains("level") && run["level"].is_number_integer() && run.contains("score") &&
            run["score"].is_number_integer() && run.contains("recording") && run["recording"].is_string())
            queue.push_back(std::move(run));
    return queue;
}

// Writes the whole queue over the stored one, so Queued() must have run before, or the entries not
// yet read would be lost. When the write fails, the queue still stands in memory.
void RatedBattles::StoreQueue() {
    KeyValueStore* store = StoreSystem::Of(world);
    if (!store) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& run : queue) list.push_back(run);
    if (!store->SetString(kQueueKey, list.dump()))
        logging::Write(LogLevel::Warn, "the runs waiting for their rating could not be stored");
}

void RatedBattles::Queue(int level, int score, std::string text) {
    auto& waiting = Queued();
    waiting.push_back({{"level", level}, {"score", score}, {"recording", std::move(text)}});
    // The oldest goes, unless it is the one being sent.
    const size_t oldest = inFlight ? 1 : 0;
    // With A being sent and B and C waiting, one run too many removes B: A must stay in front,
    // where the answer will look for it.
    while (waiting.size() > kMaxQueued) {
        logging::Writef(LogLevel::Info, "the run of level %d waited too long for the play server and is not rated",
                        waiting[oldest]["level"].get<int>());
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    StoreQueue();
}

// Does nothing while a run is on its way, so it can be called every frame. The run stays in the
// queue and the store until it is answered, so a game stopped in between can send it again.
void RatedBattles::SendNext() {
    if (inFlight) return;
    PlayClient& client = PlayClient::Of(world);
    if (client.status() != PlayClient::Status::Online || Queued().empty()) return;
    const nlohmann::json& run = queue.front();
    // Level and score are copied for the callback, because run refers into the queue, whose
    // entries may move before the answer comes.
    const int level = run["level"].get<int>();
    const int score = run["score"].get<int>();
    // Set before the call, so an answer given within SubmitRating itself is not overwritten
    // afterwards.
    inFlight = true;
    // The callback holds a bare this, so it must not be called once this system is gone.
    client.SubmitRating(level, score, run["recording"].get<std::string>(),
                        [this, level, score](bool ok, int rank, const std::string& error) {
                            inFlight = false;
                            // A link that went answers with a failure of its own: the run waits for
                            // the next sign-in. The server's answer, either way, ends its wait.
                            if (!ok && PlayClient::Of(world).status() != PlayClient::Status::Online) return;
                            // The front is still the run that was sent: new runs join at the back,
                            // and Queue spares the front while inFlight is set.
                            if (!queue.empty()) queue.erase(queue.begin());
                            StoreQueue();
                            if (ok)
                                logging::Writef(LogLevel::Info, "the run of level %d (%d points) is rated: rank %d",
                                                level, score, rank);
                            else
                                logging::Writef(LogLevel::Warn, "the play server did not rate the run of level %d: %s",
                                                level, error.c_str());
                            // Only an answered run adds a result; one cut off by a lost link adds
                            // none until it is sent again.
                            Json result{{"level", level}, {"score", score}, {"ok", ok}};
                            if (ok)
                                result["rank"] = rank;
                            else
                                result["error"] = error;
                            results.push_back(result);
                        });
}

// Starts the client again only when the profile's address or nick differs from the ones last used,
// not every frame.
void RatedBattles::LateFrame() {
    if (!config.record) return;
    if (config.signIn) {
        const UserProfileModule* profile = Modules::Of(world).userProfile.Get();
        if (profile && !profile->playServer2Players.empty() &&
            (profile->playServer2Players != startedAddress || profile->playerNick != startedNick)) {
            startedAddress = profile->playServer2Players;
            // Kept as the profile has it, not as "PLAYER": otherwise a blank nick would differ
            // from it every frame and start the client each time.
            startedNick = profile->playerNick;
            // The nick the two-player screen signs in with, so neither renames the account.
            const bool blank = startedNick.find_first_not_of(' ') == std::string::npos;
            PlayClient::Of(world).Start(startedAddress, blank ? "PLAYER" : startedNick);
        }
    }
    SendNext();
}

}  // namespace iv::app
