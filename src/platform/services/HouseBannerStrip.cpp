// House banner state.
#include "platform/services/HouseBannerStrip.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/services/BannerView.h"

namespace iv {

// Compares identity first, so a banner that goes away late does not clear a newer one tracked
// since.
void HouseBannerStrip::Forget(const BannerView& banner) {
    if (tracked.lock().get() == &banner) tracked.reset();
}

bool HouseBannerStrip::Visible() const {
    auto b = tracked.lock();
    return b && b->visible() && b->loaded();
}

ScreenRect HouseBannerStrip::Rect() const {
    auto b = tracked.lock();
    // A height of 50 becomes 62 while 90 stays 90; with no banner, 50 stands in and also gives 62.
    const float h = std::max(kFingerPixels, b ? static_cast<float>(std::clamp(b->size().height, 1, 200)) : 50.0f);
    const float y = b && b->position() == AdPosition::Top ? 0 : static_cast<float>(Screen::Height()) - h;
    return ScreenRect{0, y, static_cast<float>(Screen::Width()), h};
}

}  // namespace iv
