// What a field full of tiles costs a frame. Two battles of the same stage and the same six
// enemies, level 106 (one of the emptiest fields) and level 122 (one of the fullest), each from
// its sixth second, their frames timed in turn in one loop so that a busy machine slows both
// alike; a battle that ends is replaced by the next seed's. Reported: each level's median frame,
// their ratio (the goal: 122 at most 1.2 x 106) and the colliders of each field.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "game/GameSession.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;
constexpr double kFromSeconds = 6;
constexpr int kFramesPerRound = 240;

bool Fought(BenchGame& game) {
    const BattleState& battle = GameSession::Of(game.engine()).battle;
    return !battle.gameOver && !battle.gameWin;
}

// A battle of `level` under way at its sixth second, from `seed` on, skipping those already over.
std::unique_ptr<BenchGame> BattleUnderWay(int level, uint64_t& seed) {
    for (int tries = 0; tries < 50; ++tries) {
        auto game = std::make_unique<BenchGame>(level, seed++);
        if (!game->ok()) return game;
        game->RunUntil(kFromSeconds);
        if (Fought(*game)) return game;
    }
    return nullptr;
}

// Not inlined, so a profiler can be pointed at one level's timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*FrameOfLevel*').
// (Each counts its calls, so the linker cannot fold the two into one.)
int framesOf106 = 0, framesOf122 = 0;
[[gnu::noinline]] void FrameOfLevel106(BenchGame& game) {
    ++framesOf106;
    game.Frame();
}
[[gnu::noinline]] void FrameOfLevel122(BenchGame& game) {
    ++framesOf122;
    game.Frame();
}

struct Side {
    explicit Side(int of) : level(of) {}
    int level;
    uint64_t seed = 1;
    std::unique_ptr<BenchGame> game;
    int left = 0;
    std::vector<double> frames;
    double colliders = 0;

    bool Ready() {
        if (left > 0 && game && Fought(*game)) return true;
        game.reset();
        game = BattleUnderWay(level, seed);
        if (!game || !game->ok()) return false;
        if (auto* physics = game->engine().GetSystem<PhysicsWorld>())
            colliders = static_cast<double>(physics->ColliderCount());
        left = kFramesPerRound;
        return true;
    }
    void Time() {
        const auto start = Stopwatch::now();
        if (level == 122)
            FrameOfLevel122(*game);
        else
            FrameOfLevel106(*game);
        frames.push_back(std::chrono::duration<double>(Stopwatch::now() - start).count());
        --left;
    }
};

void BM_FullFieldVersusEmptyField(benchmark::State& state) {
    Side few(106), many(122);
    for (auto _ : state) {
        if (!few.Ready() || !many.Ready()) {
            state.SkipWithError("the game did not start");
            break;
        }
        few.Time();
        many.Time();
        state.SetIterationTime(many.frames.back());
    }
    const double a = Percentile(few.frames, 0.5), b = Percentile(many.frames, 0.5);
    state.counters["level106_us"] = a * 1e6;
    state.counters["level122_us"] = b * 1e6;
    state.counters["level122_per_level106"] = a > 0 ? b / a : 0;
    state.counters["level106_colliders"] = few.colliders;
    state.counters["level122_colliders"] = many.colliders;
}
BENCHMARK(BM_FullFieldVersusEmptyField)->UseManualTime()->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv::bench
