// A banner strip: load, show, hide, destroy, and its loaded / failed-to-load / clicked events,
// each delivered in a later frame on the main thread. A banner is visible only after Show.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdTypes.h"

namespace iv {

class AdPresenter;
class MainThreadQueue;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position, AdPresenter& presenter, MainThreadQueue& queue);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& adUnitId() const { return unitId; }
    AdSize size() const { return adSize; }
    AdPosition position() const { return where; }
    bool visible() const { return shown && !destroyed; }
    bool loaded() const { return hasContent; }
    bool loading() const { return loadPending; }
    bool isDestroyed() const { return destroyed; }

    // Raised by the network; a load result needs a load in progress, a click a visible banner.
    void RaiseLoaded();
    void RaiseLoadFailed(const AdError& error);
    void RaiseClicked();
    void Detach();

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void()> onAdClicked;

private:
    template <class F>
    void Deliver(F&& step);

    std::string unitId;
    AdSize adSize;
    AdPosition where;
    AdPresenter* presenter;
    MainThreadQueue* queue;
    bool shown = false;
    bool hasContent = false;
    bool loadPending = false;
    bool destroyed = false;
};

}  // namespace iv
