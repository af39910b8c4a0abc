// What the tween system and the tween's handles share about one tween.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Handle.h"
#include "platform/tween/TweenDef.h"

namespace iv {

struct TweenState {
    enum class Phase { Running, Completed, Stopped };
    Handle owner;  // the tween stops when this object or component is gone
    TweenDef def;
    std::function<void(float)> apply;  // writes the value for an eased share of the way (0..1)
    double elapsed = 0;                // seconds played, on the tween's clock
    int64_t createdFrame = 0;          // it first moves in the frame after this one
    Phase phase = Phase::Running;
};

}  // namespace iv
