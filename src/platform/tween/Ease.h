// Easing curves: map the share of a tween's time that has passed (0..1) to the share of the way
// its value has gone (0 at the start, 1 at the end).
#pragma once

namespace iv {

enum class Ease {
    Linear,
    InOutSine,  // slow start and end, like a loading bar settling
    OutQuad,    // fast start, slowing down; the default of every tween
};

float Evaluate(Ease ease, float t);

}  // namespace iv
