// The game as the headless executable runs it (its services, systems and scenes on a simulated
// clock of 1/60 s a frame), in a fresh data folder, for benchmarks that drive the frames
// themselves. Also the small statistics the frame benchmarks report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"

namespace iv::bench {

class BenchGame {
public:
    // Comes up through the start-up scene into the battle of `level` of one or two players; the
    // game's own renderer draws every frame.
    BenchGame(int level, uint64_t seed, int players = 1);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool ok() const { return ready; }
    Engine& engine() { return *world; }
    void Frame() { headless.Frame(*world); }
    // Runs frames until the game clock reaches `seconds`.
    void RunUntil(double seconds);
    // Nobody drives the player's tank, so in some battles an enemy soon shoots the eagle; a frame
    // counts only while the battle is still being fought.
    bool Fought();

private:
    std::string folder;
    HeadlessBackend headless;
    std::unique_ptr<Engine> world;
    bool ready = false;
};

// A fresh temporary folder (removed by RemoveFolder).
std::string MakeTempFolder(const char* prefix);
void RemoveFolder(const std::string& path);

// The value below which `fraction` of the samples lie (nearest rank); 0 for none.
double Percentile(std::vector<double> samples, double fraction);

}  // namespace iv::bench
