// The desktop ad network: house ads of our own. Loads answer after a configurable delay with a
// configurable fill and failures; full-screen ads are our own screens (HouseAdScreen), the banner
// a strip at the bottom (HouseBannerStrip). A click on an ad opens its address, which takes the
// player out of the game like a phone ad does.
#pragma once

#include <functional>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdScreen.h"
#include "platform/services/HouseAdSettings.h"
#include "platform/services/HouseBannerStrip.h"
#include "platform/time/Random.h"

namespace iv {

class Application;
class Engine;

// The game's side of its own ads: which level they promote (the next one the player can play,
// never a locked one) and where a click takes the player: that level's page of level selection,
// inside the game. Without it a click opens the settings' click address.
struct HousePromotion {
    std::function<int()> nextLevel;
    // Whether a click may take the player away now (not in the middle of a battle).
    std::function<bool()> canOpen;
    std::function<void(int level)> open;
};

class HouseAdNetwork : public AdNetwork {
public:
    HouseAdNetwork(Engine& engine, MainThreadQueue& queue, Application& app, HouseAdSettings settings);

    const HouseAdSettings& settings() const { return config; }
    void SetPromotion(HousePromotion p) { promotion = std::move(p); }
    const HouseAdScreen& screen() const { return fullScreen; }
    const HouseBannerStrip& bannerStrip() const { return strip; }
    // Counts the loads of the kind so far, answered or not.
    int LoadsOf(AdKind kind) const { return loadsSoFar[static_cast<size_t>(kind)]; }

    void FrameUpdate() override;

    bool CanPresent(const FullScreenAd& ad) const override;
    void Present(FullScreenAd& ad) override;
    void Forget(FullScreenAd& ad) override;
    void LoadBanner(BannerView& banner, const AdRequest& request) override;
    void BannerVisibilityChanged(BannerView& banner) override;
    void Forget(BannerView& banner) override;

protected:
    void BeginInitialize() override;
    void BeginLoad(const LoadTicket& ticket) override;
    void BeginInspector() override;

private:
    // Failed (with the error to give), or filled.
    bool DecideFill(AdKind kind, AdError& error);
    void CloseScreen();
    void ResumeApp();
    int PromotedLevel() const;

    Engine& engine;
    Application& app;
    HouseAdSettings config;
    Random rng;
    HouseAdScreen fullScreen;
    HouseBannerStrip strip;
    HousePromotion promotion;
    int loadsSoFar[4] = {0, 0, 0, 0};
    bool pausedApp = false;
    double pausedTimeScale = 1;
};

}  // namespace iv
