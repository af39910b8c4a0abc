/*
 * Boots an engine on a simulated clock and lets a benchmark step it frame by frame. The
 * constructor makes a temporary folder, hands it to the game as its data folder and records
 * whether setup succeeded, so callers check ok() before running frames.
 */
#include "BenchGame.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Game.h"
#include "game/GameSession.h"

namespace iv::bench {

std::string MakeTempFolder(const char* prefix) {
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? buffer.data() : "";
}

void RemoveFolder(const std::string& path) {
    // Filesystem errors land in ec instead of being thrown, because a destructor calls this.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // The rank counts from 1: for 240 samples, 0.99 gives ceil(237.6) = 238, hence index 237.
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::min(samples.size() - 1, rank == 0 ? 0 : rank - 1)];
}

BenchGame::BenchGame(int level, uint64_t seed, int players)
    : folder(MakeTempFolder("ironvale-bench-game")), headless(DateTime{2026, 1, 1, 12, 0, 0}) {
    world = std::make_unique<Engine>(EngineConfig{&headless.clock(), seed});
    app::Options options;
    options.headless = true;
    options.level = level;
    options.seed = seed;
    options.players = players;
    options.dataDir = folder;
    ready = !folder.empty() && app::SetUpGame(*world, options);
}

BenchGame::~BenchGame() {
    // The engine goes first, while its data folder and the clock it points to still exist.
    world.reset();
    RemoveFolder(folder);
}

void BenchGame::RunUntil(double seconds) {
    while (world->time().time < seconds - 1e-9) Frame();
}

bool BenchGame::Fought() {
    const BattleState& battle = GameSession::Of(engine()).battle;
    return !battle.gameOver && !battle.gameWin;
}

}  // namespace iv::bench
