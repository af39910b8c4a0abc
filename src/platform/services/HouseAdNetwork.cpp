// House-ad loads, screens and clicks.
#include "platform/services/HouseAdNetwork.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/MainThreadQueue.h"

namespace iv {

// Runs the house ads of one engine: loads are decided by DecideFill and answered after the
// configured delay, and full-screen ads pass from Present through FrameUpdate to CloseScreen.
// While such an ad is open the game may be paused and its sound is silenced, and CloseScreen
// undoes both. FrameUpdate drives the countdown, reward, closing and clicks, and serves the banner
// strip only when no full-screen ad is open. The random generator is seeded from config, so config
// has to stay declared before rng.
HouseAdNetwork::HouseAdNetwork(Engine& engine, MainThreadQueue& queue, Application& app, HouseAdSettings settings)
    : AdNetwork(queue), engine(engine), app(app), config(std::move(settings)), rng(config.seed) {}

// Counts the load, then lets failFirst decide before fill. With failFirst 2, loads 0 and 1 of the
// kind fail and the third goes on to the draw; with fill 0.25 a draw of 0.25 or more is no fill.
// At fill 1 no number is drawn, so such kinds leave the random sequence of the others untouched.
bool HouseAdNetwork::DecideFill(AdKind kind, AdError& error) {
    const HouseAdKindSettings& k = config.For(kind);
    int n = loadsSoFar[static_cast<size_t>(kind)]++;
    if (n < k.failFirst) {
        error = AdError{2, "Network error: the house-ad server did not answer."};
        return false;
    }
    if (k.fill < 1 && rng.Value() >= k.fill) {
        error = AdError{3, "No fill: no house ad to show right now."};
        return false;
    }
    return true;
}

void HouseAdNetwork::BeginInitialize() {
    FinishInitialize(InitializationStatus{true, "house ads ready"}, config.initDelaySeconds);
}

void HouseAdNetwork::BeginLoad(const LoadTicket& ticket) {
    AdError error;
    bool filled = DecideFill(ticket.kind, error);
    FinishLoad(ticket.id, filled ? LoadOutcome::Filled : LoadOutcome::Failed, error, config.loadDelaySeconds);
}

void HouseAdNetwork::BeginInspector() {
    std::fprintf(
        stderr,
        "ironvale: house ads: fill %.2f/%.2f/%.2f/%.2f (interstitial/rewarded/app-open/banner), load delay %.2f s, "
        "click to %s\n",
        config.interstitial.fill, config.rewarded.fill, config.appOpen.fill, config.banner.fill,
        config.loadDelaySeconds, config.clickUrl.c_str());
    FinishInspector(std::nullopt);
}

bool HouseAdNetwork::CanPresent(const FullScreenAd& ad) const {
    return !fullScreen.IsOpen() && ad.state() == FullScreenAd::State::Loaded;
}

void HouseAdNetwork::Present(FullScreenAd& ad) {
    if (fullScreen.IsOpen()) {
        // One screen at a time, as on a phone.
        ad.RaiseFailedToOpen(AdError{4, "Another full-screen ad is showing."});
        return;
    }
    // The screen takes shared ownership, so the ad lives at least as long as it is shown. The
    // frame number lets the screen ignore the press that brought it up.
    fullScreen.Open(ad.shared_from_this(), config.For(ad.kind()).countdownSeconds, PromotedLevel(),
                    engine.FrameCount());
    // The old scale is saved before zero is set; the pausedApp test keeps a repeated pause from
    // saving that zero as the scale to return to.
    if (PausesAppWhileFullScreenAd() && !pausedApp) {
        pausedApp = true;
        pausedTimeScale = engine.time().timeScale;
        engine.SetTimeScale(0);
    }
    // The card covers the game, and so does its silence: the battle's sounds wait for its end.
    if (auto* audio = engine.GetSystem<AudioSystem>()) audio->SetSilenced(true);
    ad.RaiseOpened();
}

void HouseAdNetwork::ResumeApp() {
    if (!pausedApp) return;
    pausedApp = false;
    // Only undo our own pause: a scale someone set meanwhile is theirs.
    if (engine.time().timeScale == 0) engine.SetTimeScale(pausedTimeScale);
}

void HouseAdNetwork::CloseScreen() {
    fullScreen.Close();
    if (auto* audio = engine.GetSystem<AudioSystem>()) audio->SetSilenced(false);
    ResumeApp();
}

void HouseAdNetwork::Forget(FullScreenAd& ad) {
    // Only the ad on screen closes it; forgetting one that is merely loaded leaves the screen and
    // the pause alone.
    if (fullScreen.ad().get() == &ad) CloseScreen();
}

void HouseAdNetwork::LoadBanner(BannerView& banner, const AdRequest&) {
    AdError error;
    bool filled = DecideFill(AdKind::Banner, error);
    // The banner may be destroyed during the load delay; a weak pointer lets the answer lapse then
    // instead of keeping it alive.
    std::weak_ptr<BannerView> weak = banner.weak_from_this();
    mainQueue().Post(
        [weak, filled, error] {
            auto b = weak.lock();
            if (!b) return;
            if (filled)
                b->RaiseLoaded();
            else
                b->RaiseLoadFailed(error);
        },
        config.loadDelaySeconds);
}

void HouseAdNetwork::BannerVisibilityChanged(BannerView& banner) {
    if (banner.visible()) strip.Track(banner.shared_from_this());
}

void HouseAdNetwork::Forget(BannerView& banner) { strip.Forget(banner); }

void HouseAdNetwork::FrameUpdate() {
    const InputState& input = engine.input();
    if (fullScreen.IsOpen()) {
        // A copy of the pointer, so the ad survives CloseScreen, which drops the screen's own
        // hold.
        auto ad = fullScreen.ad();
        // Unscaled time, because the pause sets the time scale to zero. The countdown moves before
        // input is read, so a press in the frame it runs out finds it done, and the reward is
        // raised ahead of the close, after which it would be ignored.
        if (fullScreen.Advance(engine.time().unscaledDeltaTime) && ad->kind() == AdKind::Rewarded)
            static_cast<RewardedAd&>(*ad).RaiseUserEarnedReward(Reward{});
        switch (fullScreen.HandleInput(input, engine.FrameCount())) {
            case HouseAdScreen::Action::Close:
                ad->RaiseClosed();
                CloseScreen();
                break;
            case HouseAdScreen::Action::Click:
                // Without a promotion the address opens and the ad stays up; with one whose
                // canOpen says no, the press does nothing.
                if (!promotion.open) {
                    ad->RaiseClicked();
                    app.OpenURL(config.clickUrl);
                } else if (!promotion.canOpen || promotion.canOpen()) {
                    // The card leads into the game: it goes, and its level's page comes.
                    const int level = fullScreen.promotedLevel();
                    ad->RaiseClicked();
                    ad->RaiseClosed();
                    CloseScreen();
                    // Called last, when the time scale and sound are already restored for the page
                    // that opens.
                    promotion.open(level);
                }
                break;
            case HouseAdScreen::Action::None: break;
        }
        return;  // the screen covers the banner
    }
    // Refreshed before the hit test, so a click opens the level the strip holds in this frame.
    strip.SetPromotedLevel(PromotedLevel());
    for (const Pointer& p : input.pointers)
        if (p.pressed && strip.HitBy(p.x, p.y)) {
            if (!promotion.open) {
                strip.banner()->RaiseClicked();
                app.OpenURL(config.clickUrl);
            } else if (!promotion.canOpen || promotion.canOpen()) {
                strip.banner()->RaiseClicked();
                promotion.open(strip.promotedLevel());
            }
            // The first press on the strip settles the frame, so two fingers cannot raise two
            // clicks.
            break;
        }
}

// Levels start at 1: a smaller answer, or no nextLevel at all, gives 1.
int HouseAdNetwork::PromotedLevel() const { return promotion.nextLevel ? std::max(1, promotion.nextLevel()) : 1; }

}  // namespace iv
