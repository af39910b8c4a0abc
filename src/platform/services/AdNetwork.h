// The ad network the ad layer talks to: start-up switches, initialisation, app-state
// notifications, a main-thread executor, the inspector, and load / create for the four ad kinds.
// Every answer reaches game code in a later frame, on the main thread, through the services
// queue. Implementations (the desktop house-ad network, the test fake) only decide outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdPresenter.h"
#include "platform/services/AppOpenAd.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardedAd.h"

namespace iv {

class MainThreadQueue;

class AdNetwork : public AdPresenter {
public:
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

    explicit AdNetwork(MainThreadQueue& queue);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // ---- Start-up ----------------------------------------------------------------------------
    // Events always arrive on the main thread here; the switch is kept so callers can set it.
    void SetRaiseAdEventsOnMainThread(bool on) { raiseEventsOnMainThread = on; }
    bool RaisesAdEventsOnMainThread() const { return raiseEventsOnMainThread; }
    void SetPauseAppWhileFullScreenAd(bool on) { pauseAppWhileFullScreenAd = on; }
    bool PausesAppWhileFullScreenAd() const { return pauseAppWhileFullScreenAd; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) { requestConfiguration = configuration; }
    const RequestConfiguration& GetRequestConfiguration() const { return requestConfiguration; }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool InitializeCalled() const { return initializeCalled; }
    // Every subscriber hears each change of the app's state.
    void SubscribeAppStateChanged(std::function<void(AppState)> handler);
    // Runs the action on the main thread in the next frame.
    void RunOnMainThread(std::function<void()> action);
    void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed);

    // ---- Ad kinds ----------------------------------------------------------------------------
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded onLoaded);
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded onLoaded);
    void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoaded onLoaded);
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position);

    // ---- Fed by the platform -----------------------------------------------------------------
    // The window's focus and minimise events (or a test) report the app's state; repeats of the
    // current state are dropped.
    void AppStateChanged(AppState state);
    AppState CurrentAppState() const { return appState; }
    // Per-frame work of the network's own screens; the services system calls it once a frame.
    virtual void FrameUpdate() {}

protected:
    struct LoadTicket {
        uint64_t id = 0;
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        AdRequest request;
        ScreenOrientation orientation = ScreenOrientation::Portrait;
    };
    enum class LoadOutcome { Filled, Failed, Empty };

    virtual void BeginInitialize() = 0;
    virtual void BeginLoad(const LoadTicket& ticket) = 0;
    virtual void BeginInspector() { FinishInspector(std::nullopt); }

    void FinishInitialize(const InitializationStatus& status, double delaySeconds = 0);
    // Answers a load; returns the new ad when it filled. The answer reaches the caller after
    // delaySeconds of real time, and never in the current frame.
    std::shared_ptr<FullScreenAd> FinishLoad(uint64_t ticket, LoadOutcome outcome, const AdError& error = {},
                                             double delaySeconds = 0);
    void FinishInspector(const std::optional<AdError>& error);
    bool HasPendingLoad(uint64_t ticket) const { return pendingLoads.count(ticket) > 0; }
    MainThreadQueue& mainQueue() { return queue; }

private:
    struct PendingLoad {
        LoadTicket ticket;
        std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> deliver;
    };
    void StartLoad(LoadTicket ticket,
                   std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> deliver);

    MainThreadQueue& queue;
    bool raiseEventsOnMainThread = false;
    bool pauseAppWhileFullScreenAd = false;
    bool initializeCalled = false;
    RequestConfiguration requestConfiguration;
    std::vector<std::function<void(const InitializationStatus&)>> initializeWaiters;
    std::vector<std::function<void(const std::optional<AdError>&)>> inspectorWaiters;
    std::vector<std::function<void(AppState)>> appStateHandlers;
    AppState appState = AppState::Foreground;
    std::map<uint64_t, PendingLoad> pendingLoads;
    uint64_t nextTicket = 1;
    std::vector<std::weak_ptr<FullScreenAd>> madeAds;
    std::vector<std::weak_ptr<BannerView>> madeBanners;
};

}  // namespace iv
