// A loaded rewarded ad: can-show, show with a reward callback, destroy, and its opened / closed /
// clicked / failed-to-open events. The reward comes only when the player has earned it.
#pragma once

#include <functional>

#include "platform/services/FullScreenAd.h"

namespace iv {

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(std::string adUnitId, AdPresenter& presenter, MainThreadQueue& queue)
        : FullScreenAd(AdKind::Rewarded, std::move(adUnitId), presenter, queue) {}
    void Show(std::function<void(const Reward&)> userEarnedReward) {
        if (state() == State::Loaded) onUserEarnedReward = std::move(userEarnedReward);
        BeginShow();
    }
    // Raised by the network when the player has watched enough.
    void RaiseUserEarnedReward(const Reward& reward) { RaiseRewardEarned(reward); }

    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void()> onAdClicked;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;

protected:
    void DeliverOpened() override {
        if (onAdFullScreenContentOpened) onAdFullScreenContentOpened();
    }
    void DeliverClosed() override {
        if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
    }
    void DeliverClicked() override {
        if (onAdClicked) onAdClicked();
    }
    void DeliverFailedToOpen(const AdError& e) override {
        if (onAdFullScreenContentFailed) onAdFullScreenContentFailed(e);
    }
    void DeliverReward(const Reward& r) override {
        if (onUserEarnedReward) onUserEarnedReward(r);
    }

private:
    std::function<void(const Reward&)> onUserEarnedReward;
};

}  // namespace iv
