// Easing curves for tweens.
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace iv {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutSine: return -(std::cos(3.14159265358979f * t) - 1.0f) / 2.0f;
        // Half the time gives 1 - 0.5 * 0.5 = 0.75, so three quarters of the way is already gone.
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

}  // namespace iv
