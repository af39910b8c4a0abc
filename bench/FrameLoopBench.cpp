// Cost of one engine frame with a busy scene, and of the profile's saves to the key-value store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenSystem.h"

namespace iv {
namespace {

// Serves both as the clock step and as the repeat interval of the scheduled calls, which is what
// makes those calls due on every frame.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A behaviour that does a little work every frame, like a tank checking its input and moving.
struct Mover : Component {
    float speed = 1.9f;
    int ticks = 0;
    void Update() override {
        Vec3 p = Position();
        p.x += speed * static_cast<float>(engine().time().deltaTime);
        // Past either edge the speed changes sign, so the object swings between about -13 and 13
        // however long the benchmark runs.
        if (p.x > 13 || p.x < -13) speed = -speed;
        SetPosition(p);
    }
};

// objects with an Update each; the first `scheduled` of them also run a repeating call that is
// due every frame, the worst case for the scheduler.
void BuildScene(Engine& engine, int objects, int scheduled) {
    for (int i = 0; i < objects; ++i) {
        GameObject& o = engine.CreateObject("Tank" + std::to_string(i));
        // Lays the objects out in rows of 26 that start over after 26 rows: object 30 stands at x
        // = 30 % 26 - 13 = -9, y = -1, and object 676 is back at the first cell.
        o.SetPosition({static_cast<float>(i % 26) - 13, -static_cast<float>(i / 26 % 26), 0});
        Mover& m = o.AddComponent<Mover>();
        // m refers to the component held by the engine, not to a local, so the stored call can
        // still use it after this loop has ended.
        if (i < scheduled) m.InvokeRepeating("GameControllerTick", 0, kFrameSeconds, [&m] { ++m.ticks; });
    }
}

void BM_FrameBusyScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int scheduled = static_cast<int>(state.range(1));
    ManualClock clock;
    Engine engine(EngineConfig{&clock, 1});
    engine.AddSystem(std::make_unique<TweenSystem>(engine.time()));
    BuildScene(engine, objects, scheduled);
    for (int i = 0; i < 3; ++i) {  // past the Start calls
        clock.Advance(kFrameSeconds);
        engine.Frame();
    }
    for (auto _ : state) {
        // The manual clock moves only when told to, so it is advanced before each frame; otherwise
        // deltaTime would give the movers no distance to cover.
        clock.Advance(kFrameSeconds);
        engine.Frame();
    }
    state.counters["objects"] = objects;
    state.counters["scheduled"] = scheduled;
}
// The first two runs differ only in their 100 scheduled calls, so the gap between them shows what
// the scheduler costs.
BENCHMARK(BM_FrameBusyScene)->Args({1000, 100})->Args({1000, 0})->Args({200, 20})->Unit(benchmark::kMicrosecond);

// A fresh folder for a store, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironvale-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // If no folder can be made, the store goes into the working directory instead.
        path = mkdtemp(buffer.data()) ? buffer.data() : ".";
    }
    ~BenchFolder() {
        std::error_code ec;
        // The check for "." keeps the fallback from deleting the working directory. The error code
        // form does not throw on a failed removal, which matters in a destructor.
        if (path != ".") std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// About what a full profile save writes: the profile's keys, the ad counters, a user level.
WriteBatch ProfileBatch(int round) {
    WriteBatch batch;
    batch.SetString("Nick", "Player").SetString("UserID", "local-0001");
    batch.SetInt("PlayerScore", 12000 + round).SetInt("PlayerHiScore", 20000).SetInt("ProgressLevel", 7);
    batch.SetInt("Volume", 0).SetInt("JoystickType", 2).SetFloat("JoystickSize", 1.0f);
    batch.SetInt("JoystickAppearance", 100).SetInt("Vibration", 1).SetInt("ShowDebug", 0);
    // Several values follow the round, so one save differs from the one before it.
    for (int i = 1; i <= 5; ++i) batch.SetInt("audioPlayer" + std::to_string(i), round + i);
    batch.SetString("CoinBonusTime", "2026-01-01 12:00:00").SetInt("RemoveAds", 0);
    batch.SetInt("NumInterShowed", round).SetInt("NumRewardShowed", round);
    batch.SetString("LastTimeRefocusShow", "2026-01-01 12:00:00");
    batch.SetString("AdSetting", std::string(600, 'a'));
    // 26 * 26 * 2 + 26 = 1378 characters.
    batch.SetString("UserLevel1", std::string(26 * 26 * 2 + 26, '-'));
    // The 23 keys set above are topped up with Extra0 to Extra6, which makes 30.
    for (int i = 0; batch.Size() < 30; ++i) batch.SetInt("Extra" + std::to_string(i), round);
    return batch;
}

void BM_StoreProfileSave(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the database closes first and its
    // folder is removed next.
    BenchFolder folder;
    KeyValueStore store(folder.File("store.db"));
    int round = 0;
    for (auto _ : state) {
        // Building the batch is part of the measured time, along with the write itself.
        if (!store.Write(ProfileBatch(++round))) state.SkipWithError("write failed");
    }
    state.counters["keys"] = static_cast<double>(ProfileBatch(0).Size());
}
// Time spent waiting for the disk is not CPU time, so the wall clock is used.
BENCHMARK(BM_StoreProfileSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreSingleWrite(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder.File("store.db"));
    int round = 0;
    // One key per write, to set against the cost of a whole batch; the value changes each time, so
    // no write repeats the stored one.
    for (auto _ : state) store.SetInt("audioPlayer1", ++round);
}
BENCHMARK(BM_StoreSingleWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreProfileLoad(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder.File("store.db"));
    // Fills the store before timing starts, so the reads below find their keys.
    store.Write(ProfileBatch(1));
    for (auto _ : state) {
        // The integers are summed and handed to DoNotOptimize so that the compiler cannot drop the
        // reads. Each pass makes eleven: eight integers, two strings and a float.
        int sum = store.GetInt("PlayerScore") + store.GetInt("PlayerHiScore") + store.GetInt("ProgressLevel");
        for (int i = 1; i <= 5; ++i) sum += store.GetInt("audioPlayer" + std::to_string(i));
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(store.GetString("Nick"));
        benchmark::DoNotOptimize(store.GetFloat("JoystickSize"));
        benchmark::DoNotOptimize(store.GetString("UserLevel1"));
    }
}
BENCHMARK(BM_StoreProfileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv
