// A loaded full-screen ad: one show at most, each event delivered once, in a later frame, on the
// main thread. The network that made it raises the events; the ad kind decides who hears them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/AdTypes.h"

namespace iv {

class AdPresenter;
class MainThreadQueue;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class State { Loaded, Showing, Finished, Destroyed };

    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdKind kind() const { return adKind; }
    const std::string& adUnitId() const { return unitId; }
    State state() const { return current; }
    bool CanShowAd() const;
    // Frees the ad; nothing it raised and not yet delivered reaches its handlers.
    void Destroy();

    // Raised by the network. Each is ignored when it cannot happen in the ad's state, so a
    // network can never deliver a close twice or a reward after the close.
    void RaiseOpened();
    void RaiseClosed();
    void RaiseClicked();
    void RaiseFailedToOpen(const AdError& error);
    bool rewardRaised() const { return rewardSent; }

    // The network is going away: the ad stays, but can no longer show or deliver.
    void Detach();

protected:
    FullScreenAd(AdKind kind, std::string adUnitId, AdPresenter& presenter, MainThreadQueue& queue);
    // Starts the show; derived Show operations call it.
    void BeginShow();
    void RaiseRewardEarned(const Reward& reward);

    virtual void DeliverOpened() {}
    virtual void DeliverClosed() {}
    virtual void DeliverClicked() {}
    virtual void DeliverFailedToOpen(const AdError&) {}
    virtual void DeliverReward(const Reward&) {}

private:
    template <class F>
    void Deliver(F&& step);

    AdKind adKind;
    std::string unitId;
    AdPresenter* presenter;
    MainThreadQueue* queue;
    State current = State::Loaded;
    bool openedSent = false;
    bool closedSent = false;
    bool rewardSent = false;
};

}  // namespace iv
