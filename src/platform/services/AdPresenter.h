// What an ad handle asks of the network that made it: whether and how to put it on screen.
#pragma once

#include "platform/services/AdTypes.h"

namespace iv {

class FullScreenAd;
class BannerView;

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual bool CanPresent(const FullScreenAd& ad) const = 0;
    // The ad is now showing; the network raises its events from here on.
    virtual void Present(FullScreenAd& ad) = 0;
    virtual void Forget(FullScreenAd& ad) = 0;
    virtual void LoadBanner(BannerView& banner, const AdRequest& request) = 0;
    virtual void BannerVisibilityChanged(BannerView& banner) = 0;
    virtual void Forget(BannerView& banner) = 0;
};

}  // namespace iv
