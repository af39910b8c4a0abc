// Level selection (175 buttons, their markers, five pages) and the editor (676 cells and the
// field) played headless with their drawing: frames per second of wall time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Game.h"

namespace iv {
namespace {

void BM_ScreenFrames(benchmark::State& state, const char* scene) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("ironvale-bench-" + std::string(scene))).string();
    std::filesystem::create_directories(dir);
    app::Options options;
    options.headless = true;
    options.scene = scene;
    options.dataDir = dir;
    options.frames = 600;
    int64_t frames = 0;
    for (auto _ : state) {
        auto report = app::PlayHeadless(options);
        frames += report.is_null() ? 0 : report["frames"].get<int64_t>();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_ScreenFrames, SelectLevel, "2_SelectLevel")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ScreenFrames, Editor, "5_Editor")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace iv
