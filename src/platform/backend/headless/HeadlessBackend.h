// Runs frames without a window or audio device on a simulated clock: 1/60 s per frame, so a run
// is the same on every machine for the same options, seed and input.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/time/Clock.h"

namespace iv {

class HeadlessBackend {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessBackend(DateTime start) : simulated(start) {}
    Clock& clock() { return simulated; }
    ManualClock& manualClock() { return simulated; }
    void SetScript(InputScript script) { inputScript = std::move(script); }
    // Called each frame once the input is filled, just before the frame runs, with the number of
    // the frame about to run (a recorder notes the input there, a replay replaces it).
    void SetInputHook(std::function<void(int64_t frame, InputState& input)> hook) { inputHook = std::move(hook); }
    // How many 1/60 s ticks the frame about to run takes (1 without a hook): a replay of a window
    // whose frame came late takes the ticks that frame took.
    void SetTickHook(std::function<int64_t(int64_t frame)> hook) { tickHook = std::move(hook); }
    // The ticks so far, and going on from another loop's tick and time (a battle played again).
    int64_t Ticks() const { return frames; }
    void ResumeAt(int64_t ticks, double seconds) {
        frames = ticks;
        simulated.Set(seconds);
    }

    // Advances the clock one frame, applies the input due by then, and runs the frame. A feed
    // adds its own input after the script's, so what it presses counts in this frame, as a
    // window's events do.
    void Frame(Engine& engine, const std::function<void(InputState&)>& feed = nullptr);

private:
    ManualClock simulated;
    std::optional<InputScript> inputScript;
    std::function<void(int64_t, InputState&)> inputHook;
    std::function<int64_t(int64_t)> tickHook;
    int64_t frames = 0;
};

}  // namespace iv
