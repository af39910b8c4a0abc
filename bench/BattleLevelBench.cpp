// A whole headless level played by the bot: wall-clock cost of the game's frames, reported as
// frames per second of wall time (simulated frames of 1/60 s each).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Game.h"

namespace iv {
namespace {

void BM_BotPlaysLevel1(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "ironvale-bench-level").string();
    std::filesystem::create_directories(dir);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 1;
    options.seed = static_cast<uint64_t>(state.range(0));
    options.dataDir = dir;
    options.untilScene = "4_Score";
    options.seconds = 400;
    int64_t frames = 0;
    bool won = false;
    for (auto _ : state) {
        auto report = app::PlayHeadless(options);
        frames += report.is_null() ? 0 : report["frames"].get<int64_t>();
        won = !report.is_null() && report["gameWin"].get<bool>();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["won"] = won ? 1 : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BotPlaysLevel1)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(2);

// A minute of level 1 headless without a screenshot, as soak runs play it: the player idle
// (argument 0) or driven by the bot (1).
void BM_HeadlessLevel1Minute(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "ironvale-bench-minute").string();
    app::Options options;
    options.headless = true;
    options.autoplay = state.range(0) == 1;
    options.level = 1;
    options.seed = 3;
    options.dataDir = dir;
    options.seconds = 60;
    int64_t frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto report = app::PlayHeadless(options);
        frames += report.is_null() ? 0 : report["frames"].get<int64_t>();
    }
    state.SetLabel(options.autoplay ? "autoplay" : "idle");
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessLevel1Minute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace iv
