// Leaving a battle: the scene load that tears down a level's field (every tile, its brick
// pieces, the tanks, the panels) and builds the next scene, here an empty one, so what is timed
// is the teardown. Level 122 is one of the fullest fields. A scene's objects go oldest first;
// the engine's lists were searched from their newest end for each one, which made the teardown
// quadratic in the objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchGame.h"

namespace iv {
namespace {

void BM_LeaveBattle(benchmark::State& state) {
    size_t objects = 0;
    for (auto _ : state) {
        auto game = std::make_unique<bench::BenchGame>(static_cast<int>(state.range(0)), 5);
        if (!game->ok()) {
            state.SkipWithError("the game did not start");
            return;
        }
        game->RunUntil(10);
        Engine& engine = game->engine();
        engine.RegisterScene("BenchEmpty", [](Engine&) {});
        objects = engine.Objects().size();
        const auto start = std::chrono::steady_clock::now();
        engine.LoadSceneNow("BenchEmpty");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LeaveBattle)->Arg(122)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iv
