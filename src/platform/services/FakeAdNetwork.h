// The ad network of tests: nothing happens until the test says so. It records every call, holds
// every load until the test answers it, and lets the test raise each ad's events.
#pragma once

#include <vector>

#include "platform/services/AdNetwork.h"

namespace iv {

class FakeAdNetwork : public AdNetwork {
public:
    explicit FakeAdNetwork(MainThreadQueue& queue) : AdNetwork(queue) {}

    struct LoadCall {
        uint64_t ticket;
        AdKind kind;
        std::string adUnitId;
        AdRequest request;
        ScreenOrientation orientation;
    };

    // ---- Loads -------------------------------------------------------------------------------
    const std::vector<LoadCall>& loadCalls() const { return loads; }
    size_t LoadCount(AdKind kind) const;
    size_t PendingLoadCount(AdKind kind) const;
    // Answers the oldest unanswered load of that kind; null when there is none (or not filled).
    std::shared_ptr<FullScreenAd> FillLoad(AdKind kind);
    void FailLoad(AdKind kind, const AdError& error);
    // Neither an ad nor an error, which some networks do.
    void AnswerLoadEmpty(AdKind kind);
    template <class T>
    std::shared_ptr<T> Fill(AdKind kind) {
        return std::static_pointer_cast<T>(FillLoad(kind));
    }

    // ---- Showing -----------------------------------------------------------------------------
    bool canShow = true;  // what CanShowAd answers for a loaded ad
    const std::vector<std::weak_ptr<FullScreenAd>>& presented() const { return shown; }
    std::shared_ptr<FullScreenAd> Showing() const;  // the ad on screen, or null
    size_t destroyedCount = 0;

    // ---- Banners -----------------------------------------------------------------------------
    const std::vector<std::weak_ptr<BannerView>>& bannerLoads() const { return bannerLoadCalls; }
    size_t bannerDestroyCount = 0;
    size_t bannerVisibilityChanges = 0;

    // ---- Start-up ----------------------------------------------------------------------------
    bool initializePending() const { return initializing; }
    void CompleteInitialization(InitializationStatus status = {});
    std::optional<AdError> inspectorAnswer;  // what the next inspector reports
    size_t inspectorOpens = 0;

    bool CanPresent(const FullScreenAd& ad) const override;
    void Present(FullScreenAd& ad) override;
    void Forget(FullScreenAd& ad) override;
    void LoadBanner(BannerView& banner, const AdRequest& request) override;
    void BannerVisibilityChanged(BannerView& banner) override;
    void Forget(BannerView& banner) override;

protected:
    void BeginInitialize() override { initializing = true; }
    void BeginLoad(const LoadTicket& ticket) override;
    void BeginInspector() override;

private:
    std::shared_ptr<FullScreenAd> Answer(AdKind kind, LoadOutcome outcome, const AdError& error);

    std::vector<LoadCall> loads;
    std::vector<std::weak_ptr<FullScreenAd>> shown;
    std::vector<std::weak_ptr<BannerView>> bannerLoadCalls;
    bool initializing = false;
};

}  // namespace iv
