// The engine's clocks, all in seconds. One frame samples them once, so every behaviour of a frame
// sees the same values.
#pragma once

#include <cstdint>

#include "platform/time/Clock.h"

namespace iv {

class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;         // seconds of game time per physics step
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;  // a frame never advances more

    double time = 0;               // game time: scaled, since start-up
    double deltaTime = 0;          // game time of this frame (0 while the time scale is 0)
    double unscaledDeltaTime = 0;  // real time of this frame, capped
    double realtimeSinceStartup = 0;
    double fixedTime = 0;          // game time at the latest physics step
    double fixedUnscaledTime = 0;  // real time sampled at the latest physics step
    double levelStartTime = 0;     // game time at which the current scene loaded
    double timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;  // true while FixedUpdate and the physics step run

    double timeSinceLevelLoad() const { return time - levelStartTime; }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
};

}  // namespace iv
