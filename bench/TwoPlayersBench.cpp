// A battle of two players against one of one: the same level (level 1 and level 120, where six
// enemies are out at once), a bot for each player, from the sixth second; their frames timed in
// turn in one loop, so that a busy machine slows both alike. A frame is the bots' step and the
// game's frame; a battle that ends is replaced by the next seed's. Reported: each side's median
// and their ratio (the goal: two players at most 1.2 x one), the game's frame alone, and the
// enemies on the field on each side.
//
// The rules let two players meet more enemies at once (two more on the field, sooner), so a
// third battle measures like for like: two players against the one player's enemies, its spawner
// held to one player's number on the field and spawn interval; same_enemies_* hold it to the one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "app/Autoplay.h"
#include "enemies/ClassicNPCSpawn.h"
#include "game/GameSession.h"

namespace iv::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;
constexpr double kFromSeconds = 6;
constexpr int kFramesPerRound = 600;

double Since(Stopwatch::time_point start) { return std::chrono::duration<double>(Stopwatch::now() - start).count(); }

// Not inlined (and not alike, so the linker keeps both), so a profiler can be pointed at one
// side's game frames alone (valgrind --tool=callgrind --toggle-collect='*FrameOf*Player*').
int framesOfOne = 0, framesOfTwo = 0, framesOfTwoAsOne = 0;
[[gnu::noinline]] void FrameOfOnePlayer(BenchGame& game) {
    ++framesOfOne;
    game.Frame();
}
[[gnu::noinline]] void FrameOfTwoPlayers(BenchGame& game) {
    ++framesOfTwo;
    game.Frame();
}
[[gnu::noinline]] void FrameOfTwoPlayersAsOne(BenchGame& game) {
    framesOfTwoAsOne += 2;
    game.Frame();
}

// Holds a battle's spawner to one player's enemies: as many on the field at once, as often.
void OnePlayersEnemies(Engine& engine) {
    auto* spawn = engine.FindObjectOfType<ClassicNPCSpawn>();
    if (!spawn) return;
    BattleState& battle = GameSession::Of(engine).battle;
    spawn->maxRealtimeNPCOnThisLevel = ClassicNPCSpawn::MaxRealtimeNPCFor(GameSession::Of(engine).run.currentStage, 1);
    battle.spawnInterval = ClassicNPCSpawn::SpawnIntervalFor(GameSession::Of(engine).run.currentLevelNumber, 1);
}

struct Side {
    Side(int level, int players, bool asOne = false) : level(level), players(players), asOne(asOne) {}
    int level, players;
    bool asOne;  // two players held to one player's enemies
    uint64_t seed = 1;
    std::unique_ptr<BenchGame> game;
    std::unique_ptr<app::Bots> bots;
    int left = 0;
    std::vector<double> frames, gameFrames;
    double enemies = 0;  // on the field, summed over the timed frames

    bool Ready() {
        if (left > 0 && game && game->Fought()) return true;
        for (int tries = 0; tries < 50; ++tries) {
            bots.reset();
            game = std::make_unique<BenchGame>(level, seed++, players);
            if (!game->ok()) return false;
            bots = std::make_unique<app::Bots>(game->engine(), players);
            while (game->engine().time().time < kFromSeconds - 1e-9) {
                bots->Step();
                game->Frame();
                // The spawner sets its numbers when it starts (at 1.5 s); they are held from then on.
                if (asOne) OnePlayersEnemies(game->engine());
            }
            if (game->Fought()) {
                left = kFramesPerRound;
                return true;
            }
        }
        return false;
    }
    double Time() {
        if (asOne) OnePlayersEnemies(game->engine());
        const auto start = Stopwatch::now();
        bots->Step();
        const auto framed = Stopwatch::now();
        if (asOne)
            FrameOfTwoPlayersAsOne(*game);
        else if (players == 2)
            FrameOfTwoPlayers(*game);
        else
            FrameOfOnePlayer(*game);
        gameFrames.push_back(Since(framed));
        enemies += GameSession::Of(game->engine()).battle.nowNPCOnTheMap;
        frames.push_back(Since(start));
        --left;
        return frames.back();
    }
};

void BM_TwoPlayersVersusOne(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Side one(level, 1), two(level, 2), same(level, 2, true);
    for (auto _ : state) {
        if (!one.Ready() || !two.Ready() || !same.Ready()) {
            state.SkipWithError("the game did not start");
            break;
        }
        one.Time();
        state.SetIterationTime(two.Time());
        same.Time();
    }
    const double a = Percentile(one.frames, 0.5), b = Percentile(two.frames, 0.5);
    const double ga = Percentile(one.gameFrames, 0.5), gb = Percentile(two.gameFrames, 0.5);
    state.counters["one_player_us"] = a * 1e6;
    state.counters["two_players_us"] = b * 1e6;
    state.counters["two_per_one"] = a > 0 ? b / a : 0;
    state.counters["game_only_one_us"] = ga * 1e6;
    state.counters["game_only_two_us"] = gb * 1e6;
    state.counters["game_only_two_per_one"] = ga > 0 ? gb / ga : 0;
    // Two players meet more enemies at once (the wave's rules), so part of the difference is play.
    state.counters["enemies_one"] = one.frames.empty() ? 0 : one.enemies / static_cast<double>(one.frames.size());
    state.counters["enemies_two"] = two.frames.empty() ? 0 : two.enemies / static_cast<double>(two.frames.size());
    const double c = Percentile(same.frames, 0.5), gc = Percentile(same.gameFrames, 0.5);
    state.counters["same_enemies_two_per_one"] = a > 0 ? c / a : 0;
    state.counters["same_enemies_game_only_two_per_one"] = ga > 0 ? gc / ga : 0;
    state.counters["enemies_same"] = same.frames.empty() ? 0 : same.enemies / static_cast<double>(same.frames.size());
}
BENCHMARK(BM_TwoPlayersVersusOne)->Arg(1)->Arg(120)->UseManualTime()->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv::bench
