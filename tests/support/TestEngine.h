// An engine on a manual clock for tests: frames advance exactly 1/60 s of real time each, so a
// minute of play runs in milliseconds and every run is the same.
//
//   TestEngine t;
//   auto& o = t->CreateObject("Tank");
//   o.AddComponent<Mover>();
//   t.RunSeconds(1.5);          // 90 frames
//
// Game time follows real time times the time scale (t->SetTimeScale(0) freezes it). Write
// t->input() between frames to press keys or tap: the next frame sees those events (presses,
// releases, taps), and they are cleared after it, as the real backends do between frames. t.clock().Advance(s) before a
// frame makes that one frame s longer (a hitch; the engine caps a frame at 1/3 s).
#pragma once

#include <optional>

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/time/Clock.h"

namespace iv::test {

class TestEngine {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit TestEngine(uint64_t seed = 1);

    Engine& engine() { return *world; }
    Engine* operator->() { return world.get(); }
    ManualClock& clock() { return manual; }

    // Runs n frames of 1/60 s each.
    void RunFrames(int n);
    // Timed input (the --input format, times in seconds of this engine's clock), applied at the
    // start of each frame after the input is cleared, as the headless game applies it.
    void Play(InputScript script) { inputScript = std::move(script); }
    // Runs round(seconds * 60) frames. Game-time sums drift by float rounding, so tests of a
    // deadline should check a frame on either side rather than the exact frame.
    void RunSeconds(double seconds);
    // Runs frames until the predicate holds (checked after each frame) or maxFrames have run;
    // returns whether it held.
    template <class Predicate>
    bool RunUntil(Predicate predicate, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            RunFrames(1);
            if (predicate()) return true;
        }
        return false;
    }

private:
    ManualClock manual;
    std::optional<InputScript> inputScript;
    std::unique_ptr<Engine> world;
    int64_t framesRun = 0;
    double lastSetSeconds = 0;  // clock reading this harness last set
    double extraSeconds = 0;    // seconds tests added with clock().Advance()
};

}  // namespace iv::test
