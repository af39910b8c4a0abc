// A loaded interstitial: can-show, show, destroy, and its clicked / failed-to-open / closed events.
#pragma once

#include <functional>

#include "platform/services/FullScreenAd.h"

namespace iv {

// Gives a full-screen ad a public Show and turns its click, failed-to-open and closed hooks into
// callbacks that the owner assigns. Each hook looks at its callback when the event is delivered,
// so one may be set or replaced until then, and an event without a callback is dropped.
class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(std::string adUnitId, AdPresenter& presenter, MainThreadQueue& queue)
        : FullScreenAd(AdKind::Interstitial, std::move(adUnitId), presenter, queue) {}
    void Show() { BeginShow(); }

    std::function<void()> onAdClicked;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void()> onAdFullScreenContentClosed;

protected:
    void DeliverClicked() override {
        if (onAdClicked) onAdClicked();
    }
    void DeliverFailedToOpen(const AdError& e) override {
        if (onAdFullScreenContentFailed) onAdFullScreenContentFailed(e);
    }
    void DeliverClosed() override {
        if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
    }
};

}  // namespace iv
