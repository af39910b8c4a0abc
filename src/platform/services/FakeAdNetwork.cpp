// Test-driven ad network.
#include "platform/services/FakeAdNetwork.h"

#include <algorithm>

namespace iv {

// Records what the ad network is asked to do and answers loads only when told. BeginLoad appends
// each ticket to loads, and the fill, fail and empty calls share Answer, which finishes the oldest
// pending load of a kind. Entries stay in the list after their answer, so pending ones are told
// apart through HasPendingLoad. Ads and banners are recorded as weak pointers, which do not keep
// them alive.
size_t FakeAdNetwork::LoadCount(AdKind kind) const {
    return static_cast<size_t>(
        std::count_if(loads.begin(), loads.end(), [&](const LoadCall& c) { return c.kind == kind; }));
}

size_t FakeAdNetwork::PendingLoadCount(AdKind kind) const {
    return static_cast<size_t>(std::count_if(
        loads.begin(), loads.end(), [&](const LoadCall& c) { return c.kind == kind && HasPendingLoad(c.ticket); }));
}

void FakeAdNetwork::BeginLoad(const LoadTicket& t) {
    loads.push_back({t.id, t.kind, t.adUnitId, t.request, t.orientation});
}

std::shared_ptr<FullScreenAd> FakeAdNetwork::Answer(AdKind kind, LoadOutcome outcome, const AdError& error) {
    // Loads stand in order of arrival: with tickets 3 and 5 pending for one kind, 3 is taken
    // first, and 5 once 3 is no longer pending.
    for (auto& c : loads)
        if (c.kind == kind && HasPendingLoad(c.ticket)) return FinishLoad(c.ticket, outcome, error);
    return nullptr;
}

std::shared_ptr<FullScreenAd> FakeAdNetwork::FillLoad(AdKind kind) { return Answer(kind, LoadOutcome::Filled, {}); }
void FakeAdNetwork::FailLoad(AdKind kind, const AdError& error) { Answer(kind, LoadOutcome::Failed, error); }
void FakeAdNetwork::AnswerLoadEmpty(AdKind kind) { Answer(kind, LoadOutcome::Empty, {}); }

std::shared_ptr<FullScreenAd> FakeAdNetwork::Showing() const {
    for (auto& w : shown)
        if (auto ad = w.lock(); ad && ad->state() == FullScreenAd::State::Showing) return ad;
    return nullptr;
}

void FakeAdNetwork::CompleteInitialization(InitializationStatus status) {
    // Cleared first: if finishing led to another BeginInitialize, clearing afterwards would wipe
    // out its mark.
    initializing = false;
    FinishInitialize(status);
}

void FakeAdNetwork::BeginInspector() {
    ++inspectorOpens;
    // Unlike a load, the inspector is answered within the same call, with whatever inspectorAnswer
    // holds at that moment.
    FinishInspector(inspectorAnswer);
}

bool FakeAdNetwork::CanPresent(const FullScreenAd&) const { return canShow; }

void FakeAdNetwork::Present(FullScreenAd& ad) { shown.push_back(ad.weak_from_this()); }

void FakeAdNetwork::Forget(FullScreenAd&) { ++destroyedCount; }

void FakeAdNetwork::LoadBanner(BannerView& banner, const AdRequest&) {
    bannerLoadCalls.push_back(banner.weak_from_this());
}

void FakeAdNetwork::BannerVisibilityChanged(BannerView&) { ++bannerVisibilityChanges; }

void FakeAdNetwork::Forget(BannerView&) { ++bannerDestroyCount; }

}  // namespace iv
