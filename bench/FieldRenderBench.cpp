// What a field full of tiles costs the render alone. Two battles of the same stage and the same
// six enemies, level 106 (one of the emptiest fields) and level 122 (one of the fullest), each
// from its sixth second; each moves on a frame without drawing, then its render is timed, the
// two in turn in one loop so that a busy machine slows both alike (a battle that ends is
// replaced by the next seed's). Each render paints what its frame changed, as a window's does.
// Reported: each level's median render, their ratio, the drawings recorded a frame and the
// share of the screen's tiles painted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "game/GameSession.h"
#include "platform/render/RenderSystem.h"

namespace iv::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;
constexpr double kFromSeconds = 6;
constexpr int kFramesPerRound = 240;

struct Field {
    explicit Field(int of) : level(of) {}
    int level;
    uint64_t seed = 1;
    std::unique_ptr<BenchGame> game;
    RenderSystem* render = nullptr;
    int left = 0;
    std::vector<double> renders;
    double drawings = 0, tiles = 0, kept = 0, keptTiles = 0;

    bool Ready() {
        if (left > 0 && game && game->Fought()) return true;
        render = nullptr;
        game.reset();
        for (int tries = 0; tries < 50 && !render; ++tries) {
            game = std::make_unique<BenchGame>(level, seed++);
            if (!game->ok()) return false;
            game->RunUntil(kFromSeconds);
            if (game->Fought()) render = game->engine().GetSystem<RenderSystem>();
        }
        if (!render) return false;
        render->SetFrameWanted([] { return false; });
        render->Draw();
        left = kFramesPerRound;
        return true;
    }
    double Time() {
        game->Frame();
        const auto start = Stopwatch::now();
        render->Draw();
        benchmark::DoNotOptimize(std::as_const(*render).frame().rgba.data());
        benchmark::ClobberMemory();
        const double took = std::chrono::duration<double>(Stopwatch::now() - start).count();
        renders.push_back(took);
        drawings += static_cast<double>(render->DrawingsRecorded());
        tiles += render->TilesPainted();
        kept += static_cast<double>(render->DrawingsKept());
        keptTiles += render->KeptTilesRepainted();
        --left;
        return took;
    }
    double PerFrame(double sum) const { return renders.empty() ? 0 : sum / static_cast<double>(renders.size()); }
};

void BM_FieldRenderFullVersusEmpty(benchmark::State& state) {
    Field few(106), many(122);
    for (auto _ : state) {
        if (!few.Ready() || !many.Ready()) {
            state.SkipWithError("the game did not start");
            break;
        }
        few.Time();
        state.SetIterationTime(many.Time());
    }
    const double a = Percentile(few.renders, 0.5), b = Percentile(many.renders, 0.5);
    state.counters["level106_render_us"] = a * 1e6;
    state.counters["level122_render_us"] = b * 1e6;
    state.counters["level122_per_level106"] = a > 0 ? b / a : 0;
    state.counters["level122_p99_us"] = Percentile(many.renders, 0.99) * 1e6;
    state.counters["level106_drawings"] = few.PerFrame(few.drawings);
    state.counters["level122_drawings"] = many.PerFrame(many.drawings);
    state.counters["level106_kept"] = few.PerFrame(few.kept);
    state.counters["level122_kept"] = many.PerFrame(many.kept);
    const double screen = DrawList::ScreenTiles();
    state.counters["level106_kept_tiles_repainted_share"] = few.PerFrame(few.keptTiles) / screen;
    state.counters["level122_kept_tiles_repainted_share"] = many.PerFrame(many.keptTiles) / screen;
    state.counters["level106_tiles_painted_share"] = few.PerFrame(few.tiles) / screen;
    state.counters["level122_tiles_painted_share"] = many.PerFrame(many.tiles) / screen;
}
BENCHMARK(BM_FieldRenderFullVersusEmpty)->UseManualTime()->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv::bench
