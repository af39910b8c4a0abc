// How a tween plays: duration, easing, loops, clock and callbacks. Defaults make a single
// one-second out-quad play on game time.
//
//   tweens.Scale(text, {2, 2}, TweenDef{.duration = 0.2, .ease = Ease::Linear, .loops = 2,
//                                       .loopMode = LoopMode::Yoyo});
#pragma once

#include <functional>

#include "platform/tween/Ease.h"

namespace iv {

enum class LoopMode {
    Restart,  // every play goes from the start value to the end value
    Yoyo,     // plays alternate: out to the end value, then back to the start value
};

struct TweenDef {
    double duration = 1;  // seconds of one play
    Ease ease = Ease::OutQuad;
    int loops = 1;  // number of plays; -1 plays until stopped
    LoopMode loopMode = LoopMode::Restart;
    bool unscaledTime = false;  // true: runs on real time, so a time scale of 0 does not stop it
    // After each change of the value (every frame the tween moves).
    std::function<void()> onUpdate = nullptr;
    // Once, after the last play has set the final value. Not called when the tween is stopped
    // or its owner is destroyed.
    std::function<void()> onComplete = nullptr;
};

}  // namespace iv
