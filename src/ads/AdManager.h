// AdManager: the ad layer's single instance. Callers test Ins for presence and go on without
// ads when it is absent.
//
// The operations below are the ad layer's public face; until the layer is built (see the table
// of waiting calls in docs/ARCHITECTURE.md) they show nothing and answer at once or one frame
// later, as an ad layer with nothing to show would.
#pragma once

#include <functional>

#include "platform/core/Engine.h"

namespace iv {

class AdManager : public Component {
public:
    static inline ComponentRef<AdManager> Ins;

    // The first-open window is over (written by the loading screen and the app-open ad).
    bool ShowFirstOpen = false;

    // Shows an interstitial when one may be shown; calls back once, one frame after it closed
    // or one frame after this call when none is shown.
    void ShowFull(std::function<void()> callback);
    // Shows a rewarded video; calls back once with whether the reward was earned.
    void ShowRewardedVideo(std::function<void(bool)> callback);
    // True while ads have not been removed ("RemoveAds" stored 0; read afresh on every call).
    bool CanShowAds() const;
    void ShowBanner();
    void HideBanner();

private:
    Routine CallNextFrame(std::function<void()> callback);
};

}  // namespace iv
