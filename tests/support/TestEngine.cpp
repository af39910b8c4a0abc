// An engine on a manual clock for tests: frames advance exactly 1/60 s of real time each.
#include "support/TestEngine.h"

#include <cmath>

namespace iv::test {

TestEngine::TestEngine(uint64_t seed) : world(std::make_unique<Engine>(EngineConfig{&manual, seed})) {}

void TestEngine::AdvanceClock() {
    // Set the clock from the frame number instead of summing 1/60 so it never drifts; time a
    // test added with clock().Advance() is kept.
    extraSeconds += manual.Seconds() - lastSetSeconds;
    ++framesRun;
    lastSetSeconds = extraSeconds + static_cast<double>(framesRun) * kFrameSeconds;
    manual.Advance(lastSetSeconds - manual.Seconds());
}

void TestEngine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        AdvanceClock();
        world->input().BeginFrame();
        world->Frame();
    }
}

void TestEngine::RunInputFrame() {
    AdvanceClock();
    world->Frame();
    world->input().BeginFrame();
}

void TestEngine::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

}  // namespace iv::test
