// An engine on a manual clock for tests: frames advance exactly 1/60 s of real time each.
#include "support/TestEngine.h"

#include <cmath>

namespace iv::test {

TestEngine::TestEngine(uint64_t seed) : world(std::make_unique<Engine>(EngineConfig{&manual, seed})) {}

void TestEngine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // Set the clock from the frame number instead of summing 1/60 so it never drifts; time a
        // test added with clock().Advance() is kept.
        extraSeconds += manual.Seconds() - lastSetSeconds;
        ++framesRun;
        lastSetSeconds = extraSeconds + static_cast<double>(framesRun) * kFrameSeconds;
        manual.Advance(lastSetSeconds - manual.Seconds());
        if (inputScript) inputScript->ApplyUntil(manual.Seconds(), world->input());
        world->Frame();
        // Cleared after the frame rather than before: what a test writes between frames (a key
        // going down, a tap) reaches the next frame whole, as a backend's events would.
        world->input().BeginFrame();
    }
}

void TestEngine::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

}  // namespace iv::test
