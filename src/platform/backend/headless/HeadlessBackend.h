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

    // Advances the clock one frame, applies the input due by then, and runs the frame. A feed
    // adds its own input after the script's, so what it presses counts in this frame, as a
    // window's events do.
    void Frame(Engine& engine, const std::function<void(InputState&)>& feed = nullptr);

private:
    ManualClock simulated;
    std::optional<InputScript> inputScript;
    int64_t frames = 0;
};

}  // namespace iv
