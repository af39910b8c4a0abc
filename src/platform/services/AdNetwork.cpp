// Shared plumbing of every ad network: pending loads, ad handles and main-thread answers.
#include "platform/services/AdNetwork.h"

#include "platform/services/MainThreadQueue.h"

namespace iv {

// Keeps the requests made to an ad network until a concrete subclass answers them, then posts the
// answers to the main-thread queue. A load gets a ticket in StartLoad, goes to the subclass
// through BeginLoad and comes back through FinishLoad, which makes the ad. Initialisation and the
// inspector instead gather waiters, so that calls made while one round is open share its answer.
// Ads and banners are remembered by weak pointers, which leaves their lifetime to whoever holds
// them.
AdNetwork::AdNetwork(MainThreadQueue& queue) : queue(queue) {}

AdNetwork::~AdNetwork() {
    // Game code may hold ads past the network; they must not call back into it.
    for (auto& w : madeAds)
        if (auto ad = w.lock()) ad->Detach();
    for (auto& w : madeBanners)
        if (auto banner = w.lock()) banner->Detach();
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    initializeCalled = true;
    // Queued before the subclass begins, since it may finish within BeginInitialize. Empty
    // callbacks are queued too, as the count of 1 marks the start of a round.
    initializeWaiters.push_back(std::move(onComplete));
    if (initializeWaiters.size() == 1) BeginInitialize();
}

void AdNetwork::FinishInitialize(const InitializationStatus& status, double delaySeconds) {
    std::vector<std::function<void(const InitializationStatus&)>> waiters;
    waiters.swap(initializeWaiters);
    queue.Post(
        [waiters, status] {
            for (auto& w : waiters)
                if (w) w(status);
        },
        delaySeconds);
}

void AdNetwork::SubscribeAppStateChanged(std::function<void(AppState)> handler) {
    if (handler) appStateHandlers.push_back(std::move(handler));
}

void AdNetwork::AppStateChanged(AppState state) {
    if (state == appState) return;
    // Recorded at once though delivered later, so going to Background and back within one frame
    // posts both changes.
    appState = state;
    // The handler list is read at delivery, so a late subscriber of this frame still hears it.
    queue.Post([this, state] {
        // Runs over a copy, because a handler may subscribe another one and make the vector
        // reallocate under the loop.
        auto handlers = appStateHandlers;
        for (auto& h : handlers) h(state);
    });
}

void AdNetwork::RunOnMainThread(std::function<void()> action) {
    if (action) queue.Post(std::move(action));
}

void AdNetwork::OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) {
    inspectorWaiters.push_back(std::move(onClosed));
    // The default BeginInspector finishes at once, so the waiter has to be in the list already.
    if (inspectorWaiters.size() == 1) BeginInspector();
}

void AdNetwork::FinishInspector(const std::optional<AdError>& error) {
    std::vector<std::function<void(const std::optional<AdError>&)>> waiters;
    waiters.swap(inspectorWaiters);
    queue.Post([waiters, error] {
        for (auto& w : waiters)
            if (w) w(error);
    });
}

void AdNetwork::StartLoad(LoadTicket ticket,
                          std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> deliver) {
    ticket.id = nextTicket++;
    // The ticket is moved into the map, and BeginLoad may answer at once and erase that entry, so
    // the subclass gets a copy of its own.
    LoadTicket copy = ticket;
    pendingLoads[ticket.id] = PendingLoad{std::move(ticket), std::move(deliver)};
    BeginLoad(copy);
}

void AdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded onLoaded) {
    StartLoad({0, AdKind::Interstitial, adUnitId, request, ScreenOrientation::Portrait},
              [onLoaded](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                  // The cast holds because FinishLoad picks the class from the ticket's kind; a
                  // null ad stays null.
                  if (onLoaded) onLoaded(std::static_pointer_cast<InterstitialAd>(ad), error);
              });
}

void AdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded onLoaded) {
    StartLoad({0, AdKind::Rewarded, adUnitId, request, ScreenOrientation::Portrait},
              [onLoaded](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                  if (onLoaded) onLoaded(std::static_pointer_cast<RewardedAd>(ad), error);
              });
}

void AdNetwork::LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                            AppOpenLoaded onLoaded) {
    StartLoad({0, AdKind::AppOpen, adUnitId, request, orientation},
              [onLoaded](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                  if (onLoaded) onLoaded(std::static_pointer_cast<AppOpenAd>(ad), error);
              });
}

std::shared_ptr<FullScreenAd> AdNetwork::FinishLoad(uint64_t ticket, LoadOutcome outcome, const AdError& error,
                                                    double delaySeconds) {
    auto it = pendingLoads.find(ticket);
    // An unknown or already answered ticket ends here, so a load's callback is posted at most
    // once.
    if (it == pendingLoads.end()) return nullptr;
    PendingLoad load = std::move(it->second);
    pendingLoads.erase(it);

    // Filled sets the ad, Failed the error, and Empty leaves both unset, which the caller gets as
    // a null ad without an error.
    std::shared_ptr<FullScreenAd> ad;
    std::optional<AdError> failure;
    if (outcome == LoadOutcome::Filled) {
        const LoadTicket& t = load.ticket;
        switch (t.kind) {
            case AdKind::Interstitial: ad = std::make_shared<InterstitialAd>(t.adUnitId, *this, queue); break;
            case AdKind::Rewarded: ad = std::make_shared<RewardedAd>(t.adUnitId, *this, queue); break;
            case AdKind::AppOpen: ad = std::make_shared<AppOpenAd>(t.adUnitId, t.orientation, *this, queue); break;
            case AdKind::Banner: break;
        }
        std::erase_if(madeAds, [](const std::weak_ptr<FullScreenAd>& w) { return w.expired(); });
        madeAds.push_back(ad);
    } else if (outcome == LoadOutcome::Failed) {
        failure = error;
    }
    // The closure owns the ad during the delay; madeAds holds it only weakly, so it could
    // otherwise die if the subclass ignored the returned pointer.
    queue.Post([deliver = std::move(load.deliver), ad, failure] { deliver(ad, failure); }, delaySeconds);
    return ad;
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<BannerView>(adUnitId, size, position, *this, queue);
    // Entries of banners already gone are dropped first, so the list does not grow with each one
    // made.
    std::erase_if(madeBanners, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    madeBanners.push_back(banner);
    return banner;
}

}  // namespace iv
