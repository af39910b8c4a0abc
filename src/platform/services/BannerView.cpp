// Banner state guard and main-thread delivery.
#include "platform/services/BannerView.h"

#include "platform/services/AdPresenter.h"
#include "platform/services/MainThreadQueue.h"

namespace iv {

// Keeps a banner's flags and passes its requests to the presenter, while results come in through
// the Raise methods. Those change the flags at once and leave the callback to a step posted on the
// queue. Destroy is final: later requests and events are ignored. The banner must be owned by a
// shared_ptr, because delivery finds it through weak_from_this.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position, AdPresenter& presenter,
                       MainThreadQueue& queue)
    : unitId(std::move(adUnitId)), adSize(size), where(position), presenter(&presenter), queue(&queue) {}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed || !presenter) return;
    // Set before the call, so that a presenter answering from inside LoadBanner still finds a load
    // in progress; RaiseLoaded would ignore the answer otherwise.
    loadPending = true;
    presenter->LoadBanner(*this, request);
}

void BannerView::Show() {
    if (destroyed || shown) return;
    shown = true;
    if (presenter) presenter->BannerVisibilityChanged(*this);
}

void BannerView::Hide() {
    if (destroyed || !shown) return;
    shown = false;
    if (presenter) presenter->BannerVisibilityChanged(*this);
}

void BannerView::Destroy() {
    if (destroyed) return;
    destroyed = true;
    loadPending = false;
    if (presenter) presenter->Forget(*this);
}

// Cuts both links: from here on the flags can still change, but no presenter is told and no
// callback is posted.
void BannerView::Detach() {
    presenter = nullptr;
    queue = nullptr;
}

template <class F>
void BannerView::Deliver(F&& step) {
    if (!queue) return;
    std::weak_ptr<BannerView> weak = weak_from_this();
    queue->Post([weak, step = std::forward<F>(step)] {
        auto banner = weak.lock();
        // Tested again when the step runs, since the banner may have been destroyed or released
        // after the post.
        if (banner && !banner->destroyed) step(*banner);
    });
}

void BannerView::RaiseLoaded() {
    if (destroyed || !loadPending) return;
    loadPending = false;
    hasContent = true;
    Deliver([](BannerView& b) {
        if (b.onBannerAdLoaded) b.onBannerAdLoaded();
    });
}

void BannerView::RaiseLoadFailed(const AdError& error) {
    if (destroyed || !loadPending) return;
    loadPending = false;
    hasContent = false;
    Deliver([error](BannerView& b) {
        if (b.onBannerAdLoadFailed) b.onBannerAdLoadFailed(error);
    });
}

void BannerView::RaiseClicked() {
    if (!visible() || !hasContent) return;
    Deliver([](BannerView& b) {
        if (b.onAdClicked) b.onAdClicked();
    });
}

}  // namespace iv
