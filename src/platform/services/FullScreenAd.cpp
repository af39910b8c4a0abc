// State guard and main-thread delivery shared by the three full-screen ad kinds.
#include "platform/services/FullScreenAd.h"

#include "platform/services/AdPresenter.h"
#include "platform/services/MainThreadQueue.h"

namespace iv {

// Runs a full-screen ad through its states and posts its events to the main-thread queue.
// BeginShow moves Loaded to Showing and hands the ad to the presenter, whose Raise calls then
// check the state, record the change at once and leave the handler call to Deliver. A destroyed ad
// stays destroyed, and after Detach nothing more can be shown or posted.
FullScreenAd::FullScreenAd(AdKind kind, std::string adUnitId, AdPresenter& presenter, MainThreadQueue& queue)
    : adKind(kind), unitId(std::move(adUnitId)), presenter(&presenter), queue(&queue) {}

bool FullScreenAd::CanShowAd() const { return current == State::Loaded && presenter && presenter->CanPresent(*this); }

void FullScreenAd::Destroy() {
    if (current == State::Destroyed) return;
    // Set before Forget, so anything the presenter raises while letting go is ignored and a second
    // Destroy returns early.
    current = State::Destroyed;
    if (presenter) presenter->Forget(*this);
}

void FullScreenAd::Detach() {
    presenter = nullptr;
    queue = nullptr;
}

void FullScreenAd::BeginShow() {
    if (!presenter || current == State::Destroyed) return;
    if (current != State::Loaded) {
        // A used ad cannot show again; say so the way a failed show is said.
        if (queue) {
            AdError error{1, "The ad has already been shown."};
            Deliver([error](FullScreenAd& ad) { ad.DeliverFailedToOpen(error); });
        }
        return;
    }
    // Set before Present, because the presenter may raise opened or failed inside that call and
    // both count only while Showing.
    current = State::Showing;
    presenter->Present(*this);
}

template <class F>
void FullScreenAd::Deliver(F&& step) {
    if (!queue) return;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    queue->Post([weak, step = std::forward<F>(step)] {
        auto ad = weak.lock();
        // Checked when the step runs, since the ad can be destroyed or released after the post;
        // the weak pointer keeps a queued event from prolonging its life.
        if (ad && ad->current != State::Destroyed) step(*ad);
    });
}

void FullScreenAd::RaiseOpened() {
    if (current != State::Showing || openedSent) return;
    openedSent = true;
    Deliver([](FullScreenAd& ad) { ad.DeliverOpened(); });
}

void FullScreenAd::RaiseClosed() {
    if (current != State::Showing) return;
    current = State::Finished;
    closedSent = true;
    Deliver([](FullScreenAd& ad) { ad.DeliverClosed(); });
}

void FullScreenAd::RaiseClicked() {
    if (current != State::Showing) return;
    Deliver([](FullScreenAd& ad) { ad.DeliverClicked(); });
}

void FullScreenAd::RaiseFailedToOpen(const AdError& error) {
    if (current != State::Showing || openedSent) return;
    // closedSent stays false here, which is how RaiseRewardEarned tells a failed show from a
    // closed one.
    current = State::Finished;
    Deliver([error](FullScreenAd& ad) { ad.DeliverFailedToOpen(error); });
}

void FullScreenAd::RaiseRewardEarned(const Reward& reward) {
    // Some networks confirm the reward just after the close; a failed show never earns one.
    bool afterClose = current == State::Finished && closedSent;
    if ((current != State::Showing && !afterClose) || rewardSent) return;
    rewardSent = true;
    Deliver([reward](FullScreenAd& ad) { ad.DeliverReward(reward); });
}

}  // namespace iv
