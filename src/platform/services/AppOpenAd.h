// A loaded app-open ad: can-show, show, destroy, and its opened / closed / failed-to-open events.
#pragma once

#include <functional>

#include "platform/services/FullScreenAd.h"

namespace iv {

// Gives the app-open kind of full-screen ad its public face. Show hands over to the base class's
// BeginShow, and the three Deliver overrides pass an opened, closed or failed event on to the
// matching callback. Leaving a callback unset is allowed, and that event is then dropped.
class AppOpenAd : public FullScreenAd {
public:
    AppOpenAd(std::string adUnitId, ScreenOrientation orientation, AdPresenter& presenter, MainThreadQueue& queue)
        : FullScreenAd(AdKind::AppOpen, std::move(adUnitId), presenter, queue), orientation(orientation) {}
    void Show() { BeginShow(); }
    ScreenOrientation screenOrientation() const { return orientation; }

    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;

protected:
    void DeliverOpened() override {
        // Calling an empty std::function throws std::bad_function_call, hence the test here and in
        // the two overrides below.
        if (onAdFullScreenContentOpened) onAdFullScreenContentOpened();
    }
    void DeliverClosed() override {
        if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
    }
    void DeliverFailedToOpen(const AdError& e) override {
        if (onAdFullScreenContentFailed) onAdFullScreenContentFailed(e);
    }

private:
    ScreenOrientation orientation;
};

}  // namespace iv
