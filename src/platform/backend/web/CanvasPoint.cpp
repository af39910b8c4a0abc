#include "platform/backend/web/CanvasPoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"

namespace iv {

bool CanvasPoint::ToLogical(double x, double y, double cssW, double cssH, float& lx, float& ly) {
    lx = ly = 0;
    if (!(cssW > 0) || !(cssH > 0) || !std::isfinite(x) || !std::isfinite(y)) return false;
    const double w = Screen::Width(), h = Screen::Height();
    // The last pixel's far edge belongs to no pixel: stay just inside it.
    const bool inside = x >= 0 && y >= 0 && x < cssW && y < cssH;
    lx = static_cast<float>(std::clamp(x * w / cssW, 0.0, w - 0.001));
    ly = static_cast<float>(std::clamp(y * h / cssH, 0.0, h - 0.001));
    return inside;
}

}  // namespace iv
