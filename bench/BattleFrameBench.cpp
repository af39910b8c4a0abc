// A full battle frame of the game itself: level 120 (six enemies on the field at once), their
// bullets, the HUD and the on-screen pad, with update, physics and the software render, from
// the sixth second of the battle (all six out) for four seconds, a fresh battle each round.
// Reported: median, 99th percentile and worst frame, and heap allocations per frame: over all
// frames, over the frames that make no new object (no bullet, explosion or label), and over
// the frames after the app's one-time remote configuration has ended.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "ads/RemoteConfigManager.h"
#include "game/GameSession.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/RenderSystem.h"

namespace iv::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;
constexpr int kLevel = 120;
constexpr double kFromSeconds = 6;
constexpr int kFramesPerRound = 240;

// Whether the app's one-time remote configuration (6 s of real time after the ad layer is ready,
// so inside this window for a game that boots straight into a battle) has ended.
bool Configured(const Engine& engine) {
    const RemoteConfigManager* config = RemoteConfigManager::Ins(engine).Get();
    return config && (config->IsFetchComplete || config->stage() == RemoteConfigManager::Stage::Stopped);
}

double Since(Stopwatch::time_point start) { return std::chrono::duration<double>(Stopwatch::now() - start).count(); }

// The next seed's battle at its sixth second, from `seed` on, skipping those already over.
std::unique_ptr<BenchGame> BattleUnderWay(uint64_t& seed) {
    for (;;) {
        auto game = std::make_unique<BenchGame>(kLevel, seed++);
        if (!game->ok()) return game;
        game->RunUntil(kFromSeconds);
        if (game->Fought()) return game;
    }
}

// Not inlined, so a profiler can be pointed at the timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(BenchGame& game) { game.Frame(); }

void BM_BattleFrame(benchmark::State& state) {
    std::vector<double> seconds, allocations, plainSeconds;
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    plainSeconds.reserve(static_cast<size_t>(state.max_iterations));
    allocations.reserve(static_cast<size_t>(state.max_iterations));
    std::unique_ptr<BenchGame> game;
    int left = 0, rounds = 0;
    uint64_t seed = 1;
    double alive = 0, allocatingFrames = 0, plainFrames = 0, plainAllocating = 0, plainAllocations = 0;
    double configuredFrames = 0, configuredAllocating = 0, configuredAllocations = 0;
    for (auto _ : state) {
        if (left == 0) {
            game.reset();
            game = BattleUnderWay(seed);
            ++rounds;
            if (!game->ok()) {
                state.SkipWithError("the game did not start");
                break;
            }
            left = kFramesPerRound;
        }
        const auto& objects = game->engine().Objects();
        const size_t countBefore = objects.size();
        const GameObject* lastBefore = countBefore ? objects.back().get() : nullptr;
        const bool configured = Configured(game->engine());
        const uint64_t before = AllocationCount();
        const auto start = Stopwatch::now();
        TimedFrame(*game);
        const double took = Since(start);
        const auto made = static_cast<double>(AllocationCount() - before);
        // New objects go on the end of the list.
        if (objects.size() <= countBefore && (objects.empty() ? nullptr : objects.back().get()) == lastBefore) {
            ++plainFrames;
            plainSeconds.push_back(took);
            plainAllocating += made > 0;
            plainAllocations += made;
        }
        state.SetIterationTime(took);
        seconds.push_back(took);
        allocations.push_back(made);
        allocatingFrames += made > 0;
        if (configured) {
            ++configuredFrames;
            configuredAllocating += made > 0;
            configuredAllocations += made;
        }
        alive += GameSession::Of(game->engine()).battle.nowNPCOnTheMap;
        --left;
        if (!game->Fought()) left = 0;
    }
    const double n = static_cast<double>(seconds.size());
    double allocationSum = 0;
    for (double a : allocations) allocationSum += a;
    state.counters["median_us"] = Percentile(seconds, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(seconds, 0.99) * 1e6;
    state.counters["max_us"] = Percentile(seconds, 1.0) * 1e6;
    state.counters["allocs_per_frame"] = n > 0 ? allocationSum / n : 0;
    state.counters["allocs_max"] = Percentile(allocations, 1.0);
    state.counters["allocating_frames"] = n > 0 ? allocatingFrames / n : 0;
    state.counters["enemies_alive"] = n > 0 ? alive / n : 0;
    state.counters["battles"] = rounds;
    state.counters["frames_once_configured"] = n > 0 ? configuredFrames / n : 0;
    state.counters["allocs_per_frame_once_configured"] =
        configuredFrames > 0 ? configuredAllocations / configuredFrames : 0;
    state.counters["allocating_frames_once_configured"] =
        configuredFrames > 0 ? configuredAllocating / configuredFrames : 0;
    state.counters["frames_without_new_objects"] = n > 0 ? plainFrames / n : 0;
    state.counters["p99_us_without_new_objects"] = Percentile(plainSeconds, 0.99) * 1e6;
    state.counters["allocs_per_frame_without_new_objects"] = plainFrames > 0 ? plainAllocations / plainFrames : 0;
    state.counters["allocating_frames_without_new_objects"] = plainFrames > 0 ? plainAllocating / plainFrames : 0;
}
BENCHMARK(BM_BattleFrame)->UseManualTime()->Iterations(2400)->Unit(benchmark::kMicrosecond);

// The render of that battle against a plain copy of one frame's bytes, timed in turn in the
// same loop, so a busy machine slows both alike. The battle moves on a frame (not drawn) before
// each render, so each render paints what that frame changed, as a window's does; the whole
// frame painted afresh into another framebuffer is timed beside it. Battles as above.
void BM_BattleRenderVersusMemcpy(benchmark::State& state) {
    std::unique_ptr<BenchGame> game;
    RenderSystem* render = nullptr;
    int left = 0;
    uint64_t seed = 1;
    Framebuffer from, to, afresh;
    std::memset(from.rgba.data(), 7, from.rgba.size());
    std::vector<double> renders, copies, whole;
    renders.reserve(static_cast<size_t>(state.max_iterations));
    copies.reserve(static_cast<size_t>(state.max_iterations));
    whole.reserve(static_cast<size_t>(state.max_iterations));
    double tiles = 0, drawings = 0;
    for (auto _ : state) {
        if (left == 0) {
            game.reset();
            game = BattleUnderWay(seed);
            render = game->ok() ? game->engine().GetSystem<RenderSystem>() : nullptr;
            if (!render) {
                state.SkipWithError("the game did not start");
                break;
            }
            render->SetFrameWanted([] { return false; });
            render->Draw();
            left = kFramesPerRound;
        }
        game->Frame();
        left = game->Fought() ? left - 1 : 0;
        auto start = Stopwatch::now();
        std::memcpy(to.rgba.data(), from.rgba.data(), from.rgba.size());
        benchmark::DoNotOptimize(to.rgba.data());
        benchmark::ClobberMemory();
        copies.push_back(Since(start));
        start = Stopwatch::now();
        render->Draw();
        benchmark::DoNotOptimize(std::as_const(*render).frame().rgba.data());
        benchmark::ClobberMemory();
        const double took = Since(start);
        renders.push_back(took);
        state.SetIterationTime(took);
        tiles += render->TilesPainted();
        drawings += static_cast<double>(render->DrawingsRecorded());
        start = Stopwatch::now();
        render->DrawInto(afresh, PainterMode::Fast);
        benchmark::DoNotOptimize(afresh.rgba.data());
        benchmark::ClobberMemory();
        whole.push_back(Since(start));
    }
    const double render50 = Percentile(renders, 0.5), copy50 = Percentile(copies, 0.5);
    state.counters["render_us"] = render50 * 1e6;
    state.counters["render_p99_us"] = Percentile(renders, 0.99) * 1e6;
    state.counters["memcpy_us"] = copy50 * 1e6;
    state.counters["render_per_memcpy"] = copy50 > 0 ? render50 / copy50 : 0;
    state.counters["whole_frame_render_us"] = Percentile(whole, 0.5) * 1e6;
    state.counters["drawings"] = renders.empty() ? 0 : drawings / static_cast<double>(renders.size());
    state.counters["tiles_painted_share"] =
        renders.empty() ? 0 : tiles / static_cast<double>(renders.size()) / (DrawList::ScreenTiles());
}
BENCHMARK(BM_BattleRenderVersusMemcpy)->UseManualTime()->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv::bench
