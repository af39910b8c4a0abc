// Names and sizes of the ad network's plain records.
#include "platform/services/AdTypes.h"

#include <algorithm>

namespace iv {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::AppOpen: return "appOpen";
        case AdKind::Banner: return "banner";
    }
    return "?";
}

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

AdSize AdSize::AnchoredAdaptive(int screenWidth, int screenHeight, ScreenOrientation orientation) {
    // Phones use about a tenth of the short side in portrait; landscape strips stay thinner.
    int shortSide = std::min(screenWidth, screenHeight);
    int height = orientation == ScreenOrientation::Portrait ? shortSide / 8 : shortSide / 11;
    return AdSize{screenWidth, std::clamp(height, 32, 90)};
}

}  // namespace iv
