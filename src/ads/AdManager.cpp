/*
 * Runs interstitial, rewarded, app-open and banner ads for one engine, from loading through
 * showing to answering the caller. Awake picks one live instance, chooses the settings and starts
 * the network; the loads follow once the network reports back. A full-screen ad is requested ahead
 * of time, shown on demand and replaced after it closes. The caller's callback waits in a member
 * until a coroutine or a direct answer moves it out and calls it. Persistent flags, click caps and
 * time gates decide what may load or show, and isAdsLeaveApp links the ad handlers to the check
 * made when the player returns to the app.
 */
#include "ads/AdManager.h"

#include "ads/AdLog.h"
#include "ads/IsoLocalTime.h"
#include "game/GameSession.h"
#include "platform/services/Services.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The game's picture: 960 x 540, held sideways.
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 540;
}  // namespace

// ---- Helpers ---------------------------------------------------------------------------------

AdNetwork* AdManager::Network() const {
    // Null when the engine has no Services system, so callers test the result before use.
    auto* services = engine().GetSystem<Services>();
    return services ? &services->ads() : nullptr;
}

KeyValueStore* AdManager::Store() const { return StoreSystem::Of(engine()); }

AdLog& AdManager::Log() const { return AdLog::Of(engine()); }

// Engine time, used for the interstitial gate. The app-open expiry and the return-to-app gate use
// LocalNow instead, so the two kinds of time must not be mixed.
float AdManager::GameTimeNow() const { return static_cast<float>(engine().time().time); }

// ---- Creation and start-up -------------------------------------------------------------------

namespace {
// The instance of one engine: two engines in a process each keep their own.
struct AdManagerInstance : EngineSystem {
    ComponentRef<AdManager> ins;
};
// Finds the engine's slot or adds an empty one. The const_cast lets callers with a const Engine,
// such as Ins, create the slot on first use.
AdManagerInstance& InstanceOf(const Engine& engine) {
    auto& e = const_cast<Engine&>(engine);
    if (auto* slot = e.GetSystem<AdManagerInstance>()) return *slot;
    return e.AddSystem(std::make_unique<AdManagerInstance>());
}
}  // namespace

ComponentRef<AdManager> AdManager::Ins(const Engine& engine) { return InstanceOf(engine).ins; }

// Takes charge if no live manager holds the slot, or if the holder is already being destroyed; a
// later duplicate destroys its whole root object. The settings must be chosen before
// InitializeAds, which reads the gate length, the network switch and the banner switch from them.
void AdManager::Awake() {
    WriteStartupLog();
    AdManager* live = Ins(engine()).Get();
    if (!live || live->IsBeingDestroyed()) {
        InstanceOf(engine()).ins = this;
        GameObject& root = *gameObject().Root();
        engine().DontDestroyOnLoad(root);
        ChooseCurrentSetting();
        InitializeAds();
    } else if (live != this) {
        // The first ad manager of the run stays in charge.
        engine().Destroy(*gameObject().Root());
    }
}

void AdManager::Start() {
    // A duplicate may still reach Start after Awake has asked for its destruction, so only the
    // instance in charge reads the counters.
    if (Ins(engine()).Get() != this) return;
    if (KeyValueStore* store = Store()) {
        numInterShowed = store->GetInt("NumInterShowed", 0);
        numRewardShowed = store->GetInt("NumRewardShowed", 0);
    }
}

void AdManager::WriteStartupLog() const {
    AdLog& log = Log();
    log.Line(std::string("Use Applovin: ") + TrueFalse(androidSetting.IsUseAdmob));
    log.Line("Show full id: " + androidSetting.FULL_ID);
    log.Line("RV id: " + androidSetting.REWARD_ID);
    log.Line("Banner id: " + androidSetting.BANNER_ID);
    log.Line("AOA id: " + androidSetting.AOA_ID);
    log.Line("InterstitialImpToken: " + androidSetting.InterstitialImpToken);
    log.Line("RewardedVideoImpToken: " + androidSetting.RewardedVideoImpToken);
}

// Settles curSetting: a readable stored record wins over the scene's androidSetting. Otherwise the
// scene's record is used and written to the store, so later runs read that stored copy and a
// changed scene record does not replace it.
void AdManager::ChooseCurrentSetting() {
    KeyValueStore* store = Store();
    // "O" stands for no record. It is also the default of the read, so a missing key and a missing
    // store take the same path.
    const std::string text = store ? store->GetString("AdSetting", "O") : "O";
    if (text != "O") {
        if (auto stored = AdsSetting::FromJson(text)) {
            curSetting = *stored;
            return;
        }
        // Unreadable text is no record: the scene's record takes its place, as on a first run.
        Log().Error("AdSetting is not a settings record; the built-in settings are used");
    }
    curSetting = androidSetting;
    if (store) store->SetString("AdSetting", androidSetting.ToJson());
}

// Loads the time of the last counted return, which is what makes the refocus gate span runs. The
// fallback to the current time is not written to the store; ReturnedToApp writes the key after a
// return passes its checks.
void AdManager::ReadLastRefocusShow() {
    const DateTime now = engine().LocalNow();
    KeyValueStore* store = Store();
    const std::string text = store ? store->GetString("LastTimeRefocusShow", "O") : "O";
    if (text != "O") {
        if (auto stored = IsoLocalTime::Parse(text, IsoLocalTime::SystemUtcOffsetMinutes())) {
            lastTimeRefocusShow = *stored;
            return;
        }
        Log().Error("LastTimeRefocusShow is not a date-time; the gate counts from this start");
    }
    // With no return recorded yet, the gate counts from this start: a new player's first look at
    // another window must not bring them back to a full-screen ad.
    lastTimeRefocusShow = now;
}

void AdManager::InitializeAds() {
    Log().Line("InitAds");
    // Must come before the app-state subscription below, because ReturnedToApp measures against
    // this time.
    ReadLastRefocusShow();
    // Set back by a whole gate, so the first interstitial is not held back.
    lastTimeShowFull = GameTimeNow() - static_cast<float>(curSetting.TimeBetweenShowFull);
    Log().Line("AdsInited");

    // Without the ad network there is nothing to wait for, so the manager is ready at once.
    // IsAdsInited lets ShowFull get as far as its gate, though it then answers without an ad.
    if (!curSetting.IsUseAdmob) {
        if (curSetting.IsBannerInStart && !IsHideBanner) {
            Log().Line("IsBannerInStart");
            ShowBanner();
        }
        IsAdsInited = true;
        StartCoroutine(SignalReadiness());
        return;
    }
    AdNetwork* network = Network();
    // IsAdsInited stays false here, so CanShowFull is false and ShowFull goes straight to
    // answering its callback.
    if (!network) {
        Log().Error("no ad network in this run; no ads are loaded");
        return;
    }
    // These options are set before Initialize so that they are in force before the first load
    // request.
    network->SetRaiseAdEventsOnMainThread(true);
    network->SetPauseAppWhileFullScreenAd(true);
    network->SetRequestConfiguration(RequestConfiguration{ChildDirectedTreatment::NotChildDirected});
    // The callbacks below can fire after this component is gone. They hold a ComponentRef and test
    // it first; a raw this pointer would dangle.
    ComponentRef<AdManager> self(this);
    network->Initialize([self, network](const InitializationStatus&) {
        // The status is not looked at: whatever it says, the loads are tried.
        network->RunOnMainThread([self] {
            if (self) self->FinishInitialization();
        });
    });
    network->SubscribeAppStateChanged([self](AppState state) {
        if (self) self->OnAppStateChanged(state);
    });
}

// Runs on the main thread once the network has answered, and makes the first load of each enabled
// ad type. IsHideBanner is checked because HideBanner may have been called while the network was
// still starting.
void AdManager::FinishInitialization() {
    RequestRewardBasedVideo();
    if (isAutoLoadFull) RequestFull();
    if (!IsHideBanner && curSetting.IsBannerInStart) {
        Log().Line("IsBannerInStart");
        RequestBanner();
    }
    if (curSetting.IsUseAppOpenAd) RequestApplovinAppOpen();
    IsAdsInited = true;
    StartCoroutine(SignalReadiness());
}

// Raises CanInitFirebase after a delay in real time. AppOpenLoaded can raise it sooner, when the
// first-open ad is handled.
Routine AdManager::SignalReadiness() {
    co_await WaitRealtime(1);
    CanInitFirebase = true;
}

// With no store, or no RemoveAds value in it, ads are allowed. Interstitials, app-open ads and
// banners ask this; the rewarded video does not, so it stays available after RemoveAds.
bool AdManager::CanShowAds() const {
    const KeyValueStore* store = Store();
    return !store || store->GetInt("RemoveAds", 0) == 0;
}

// The flag is stored first, so from then on CanShowAds refuses new requests and shows. HideBanner
// then deals with a banner already on screen or, before start-up has finished, records that none
// should appear.
void AdManager::RemoveAds() {
    if (KeyValueStore* store = Store()) store->SetInt("RemoveAds", 1);
    HideBanner();
}

void AdManager::OpenAdInspector() {
    AdNetwork* network = Network();
    if (!network) return;
    ComponentRef<AdManager> self(this);
    network->OpenAdInspector([self](const std::optional<AdError>& error) {
        if (!self) return;
        if (!error)
            self->Log().Line("Ad inspector opened successfully.");
        else
            self->Log().Error("Ad inspector failed to open with error: " + error->ToString());
    });
}

// ---- Interstitial ----------------------------------------------------------------------------

void AdManager::ShowFull(std::function<void()> callback) {
    // One callback is held at a time, so a new call replaces one that has not been delivered yet.
    // It is stored before any check, because each path below relies on it being there.
    OnFullClosed = std::move(callback);
    if (IsAdsInited) {
        Log().Line("CallShowFull");
        if (CanShowAds() && CanShowFull()) {
            Log().Line("CanShow");
            if (curSetting.IsUseAdmob) {
                if (interstitialAd && interstitialAd->CanShowAd()) {
                    // Marks the coming return to the app as caused by our own ad, so that
                    // ReturnedToApp does not answer it with an app-open ad.
                    isAdsLeaveApp = true;
                    // The gate counts from the moment of showing, not from the close. With a gate
                    // of 30, an ad shown at 100 and closed at 125 allows the next one from 130.
                    lastTimeShowFull = GameTimeNow();
                    interstitialAd->Show();
                    return;  // the close or the failure to open delivers the callback
                }
                Log().Line("NoCanShow");
            }
        }
    }
    // Reached when no ad was shown. The callback still comes a frame later, as it does after a
    // real ad, so callers see the same timing either way.
    StartCoroutine(DeliverFull());
}

// The bound is inclusive. With a gate of 30 and start-up at 2, InitializeAds sets lastTimeShowFull
// to -28, and 2 - (-28) = 30 passes at once.
bool AdManager::CanShowFull() const {
    return IsAdsInited && GameTimeNow() - lastTimeShowFull >= static_cast<float>(curSetting.TimeBetweenShowFull);
}

bool AdManager::HaveShowFull() const { return IsAdsInited && interstitialAd && interstitialAd->CanShowAd(); }

// Starts the interstitial gate afresh without showing an ad.
void AdManager::ResetShowFullTime() { lastTimeShowFull = GameTimeNow(); }

// Stops loading once the click cap is reached: with MaxClickFull at 3, the third click makes 3 < 3
// false. An ad already loaded is not affected, since ShowFull does not ask this.
bool AdManager::CanRequestFull() const { return numClickFull < curSetting.MaxClickFull && CanShowAds(); }

void AdManager::RequestFull() {
    if (!CanRequestFull() || !curSetting.IsUseAdmob) return;
    AdNetwork* network = Network();
    if (!network) return;
    // The old ad is destroyed before its replacement is requested, so HaveShowFull is false until
    // the new load succeeds.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Log().Line("Loading the interstitial ad." + curSetting.FULL_ID);
    ComponentRef<AdManager> self(this);
    network->LoadInterstitial(curSetting.FULL_ID, Request(),
                              [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                  if (!self) return;
                                  if (!ad || error) {
                                      self->Log().Error("interstitial ad failed to load an ad with error : " +
                                                        (error ? error->ToString() : std::string()));
                                      self->FullLoadFailed();
                                      return;
                                  }
                                  self->curRetryFull = 0;
                                  self->Log().Line("InterLoaded");
                                  self->interstitialAd = ad;
                                  // The handlers capture the component reference and not ad.
                                  // Capturing the shared pointer in the ad's own handlers would
                                  // make the ad keep itself alive.
                                  ad->onAdClicked = [self] {
                                      if (self) self->FullClicked();
                                  };
                                  ad->onAdFullScreenContentFailed = [self](const AdError& e) {
                                      if (self) self->FullFailedToOpen(e);
                                  };
                                  ad->onAdFullScreenContentClosed = [self] {
                                      if (self) self->FullClosed();
                                  };
                              });
}

// Retries at once, with no delay. The count goes up before the test, so a maximum of 2 gives two
// retries after the first failure, and the third failure stops. Only a successful load sets the
// count back to 0.
void AdManager::FullLoadFailed() {
    Log().Line("Interstitial AppLovin load failed");
    ++curRetryFull;
    if (curRetryFull <= maxFullRetryCount) RequestFull();
}

// The replacement load is requested before the caller is answered, to give it as much time as
// possible before the next show.
void AdManager::FullClosed() {
    if (isAutoLoadFull) RequestFull();
    StartCoroutine(DeliverFull());
    // The stored count stops at 3: it goes up from 0, 1 and 2, and a value of 3 fails the test. It
    // tells the first few shows apart and is no running total.
    if (numInterShowed <= 2) {
        ++numInterShowed;
        if (KeyValueStore* store = Store()) store->SetInt("NumInterShowed", numInterShowed);
    }
}

// Nothing was shown, so the show count is left alone, but the caller is still answered and a fresh
// ad is requested.
void AdManager::FullFailedToOpen(const AdError& error) {
    Log().Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
    if (isAutoLoadFull) RequestFull();
    StartCoroutine(DeliverFull());
}

// A click can open a page outside the game, so the next return is marked as ours. The count feeds
// the cap in CanRequestFull.
void AdManager::FullClicked() {
    isAdsLeaveApp = true;
    ++numClickFull;
}

// Waits a frame, so the callback does not run inside the ad's own close handler. It reads
// OnFullClosed after the wait, and a second delivery finds it empty, so a callback is called at
// most once.
Routine AdManager::DeliverFull() {
    Log().Line("StartCompleteMethod");
    co_await NextFrame{};
    if (OnFullClosed) {
        // Cleared before the call, so a callback that asks for another ad keeps the new one.
        auto callback = std::move(OnFullClosed);
        OnFullClosed = nullptr;
        callback();
    }
}

// ---- Rewarded video --------------------------------------------------------------------------

void AdManager::ShowRewardedVideo(std::function<void(bool)> callback) {
    OnCompleteMethod = std::move(callback);
    // True means the caller is still owed an answer. RewardEarned clears it, which keeps the close
    // that follows from also reporting false.
    triggerCompleteMethod = true;
    if (!curSetting.IsUseAdmob) {
        AnswerRewardNow(true);  // without the ad network the reward comes without an ad
        return;
    }
    if (rewardedAd && rewardedAd->CanShowAd()) {
        isAdsLeaveApp = true;
        ComponentRef<AdManager> self(this);
        rewardedAd->Show([self](const Reward&) {
            if (self) self->RewardEarned();
        });
        return;
    }
    AnswerRewardNow(false);
}

// Calls back directly instead of through DeliverReward. The callback is moved out first, so it may
// ask for another video from inside the call.
void AdManager::AnswerRewardNow(bool rewarded) {
    // Answered here, so a delivery still on its way from an earlier ad must not reach this one.
    auto callback = std::move(OnCompleteMethod);
    OnCompleteMethod = nullptr;
    triggerCompleteMethod = false;
    if (callback) callback(rewarded);
}

bool AdManager::IsRewardVideoAvailable() const { return rewardedAd && rewardedAd->CanShowAd(); }

// Follows the same pattern as RequestFull, with its own click cap and no check of CanShowAds. The
// current ad is given up before the new load begins.
void AdManager::RequestRewardBasedVideo() {
    if (numClickReward >= curSetting.MaxClickVideo || !curSetting.IsUseAdmob) return;
    AdNetwork* network = Network();
    if (!network) return;
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    Log().Line("Loading the reward ad." + curSetting.REWARD_ID);
    ComponentRef<AdManager> self(this);
    network->LoadRewarded(curSetting.REWARD_ID, Request(),
                          [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                              if (!self) return;
                              if (error) {
                                  self->Log().Error("Rewarded ad failed to load with error: " + error->message);
                                  self->RewardLoadFailed();
                                  return;
                              }
                              if (!ad) {
                                  self->Log().Error("Rewarded ad failed to load.");
                                  self->RewardLoadFailed();
                                  return;
                              }
                              self->rewardedAd = ad;
                              // A successful load restores the full number of retries for the next
                              // failure.
                              self->currentRetryRewardedVideo = 0;
                              ad->onAdFullScreenContentOpened = [self] {
                                  if (self) self->Log().Line("ShowReward");
                              };
                              ad->onAdFullScreenContentClosed = [self] {
                                  if (self) self->RewardClosed();
                              };
                              ad->onAdClicked = [self] {
                                  if (self) self->RewardClicked();
                              };
                              ad->onAdFullScreenContentFailed = [self](const AdError& e) {
                                  if (self) self->RewardFailedToOpen(e);
                              };
                          });
}

// Tests before counting, unlike FullLoadFailed, but allows the same number of retries: with a
// maximum of 2, the count goes 0 to 1, then 1 to 2, and the third failure stops.
void AdManager::RewardLoadFailed() {
    Log().Line("Rewarded ad failed to load");
    if (currentRetryRewardedVideo < maxRetryCount) {
        ++currentRetryRewardedVideo;
        RequestRewardBasedVideo();
    }
}

// Reports success from the reward event itself, without waiting for the close. NumRewardShowed
// stops at 3, like its interstitial counterpart.
void AdManager::RewardEarned() {
    triggerCompleteMethod = false;
    StartCoroutine(DeliverReward(true));
    if (numRewardShowed <= 2) {
        ++numRewardShowed;
        if (KeyValueStore* store = Store()) store->SetInt("NumRewardShowed", numRewardShowed);
    }
}

// If triggerCompleteMethod is still set, the ad closed without a reward and the caller hears
// false. After RewardEarned this only loads the next ad.
void AdManager::RewardClosed() {
    RequestRewardBasedVideo();
    if (triggerCompleteMethod) StartCoroutine(DeliverReward(false));
}

void AdManager::RewardFailedToOpen(const AdError& error) {
    Log().Line("Rewarded ad failed to display " + error.ToString());
    RequestRewardBasedVideo();
    // The caller hears that nothing was earned rather than waiting for an answer that never
    // comes.
    if (triggerCompleteMethod) {
        triggerCompleteMethod = false;
        StartCoroutine(DeliverReward(false));
    }
}

void AdManager::RewardClicked() {
    isAdsLeaveApp = true;
    ++numClickReward;
}

// The callback is taken after the frame wait, not when the coroutine is started. If
// AnswerRewardNow has cleared it in between, nothing is called.
Routine AdManager::DeliverReward(bool rewarded) {
    co_await NextFrame{};
    if (OnCompleteMethod) {
        auto callback = std::move(OnCompleteMethod);
        OnCompleteMethod = nullptr;
        callback(rewarded);
    }
}

// ---- App-open ad -----------------------------------------------------------------------------

void AdManager::RequestApplovinAppOpen() {
    AdNetwork* network = Network();
    if (!network) return;
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    ComponentRef<AdManager> self(this);
    network->LoadAppOpen(curSetting.AOA_ID, ScreenOrientation::Portrait, Request(),
                         [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                             if (!self) return;
                             if (error) {
                                 self->Log().Error("App open ad failed to load with error: " + error->message);
                                 self->AppOpenLoadFailed();
                                 return;
                             }
                             if (!ad) {
                                 self->Log().Error("App open ad failed to load.");
                                 self->AppOpenLoadFailed();
                                 return;
                             }
                             self->Log().Line("App Open ad loaded. Please background the app and return.");
                             self->appOpenAd = ad;
                             // A loaded ad has a limited life, counted from the load on the local
                             // clock. ShowAppOpen compares against this time and treats the ad as
                             // stale from that very second on.
                             self->appOpenExpireTime = self->engine().LocalNow().AddSeconds(APPOPEN_TIMEOUT);
                             ad->onAdFullScreenContentOpened = [self] {
                                 if (self) self->Log().Line("ShowAOA");
                             };
                             ad->onAdFullScreenContentClosed = [self] {
                                 if (self) self->AppOpenClosed();
                             };
                             ad->onAdFullScreenContentFailed = [self](const AdError& e) {
                                 if (self) self->AppOpenFailedToOpen(e);
                             };
                             // Comes last because it may show the ad immediately, and by then the
                             // ad, its expiry time and its handlers must be in place.
                             self->AppOpenLoaded();
                         });
}

// Shows the first app-open ad of the run as soon as it loads, if the settings ask for it. Later
// loads only reset the retry count and wait for ReturnedToApp.
void AdManager::AppOpenLoaded() {
    curRetryAOA = 0;
    if (curSetting.IsShowAOAFirstOpen && !ShowFirstOpen) {
        ShowAppOpen("first_open", nullptr);
        // Set even when nothing showed: the first-open window ends with the first loaded ad.
        ShowFirstOpen = true;
        CanInitFirebase = true;
    }
}

// Counts like FullLoadFailed: the retry follows at once while the raised count is within the
// maximum.
void AdManager::AppOpenLoadFailed() {
    Log().Line("LoadAOAFailed");
    ++curRetryAOA;
    if (curRetryAOA <= maxAOARetryCount) RequestApplovinAppOpen();
}

void AdManager::AppOpenClosed() {
    RequestApplovinAppOpen();
    StartCoroutine(DeliverAppOpen());
}

void AdManager::AppOpenFailedToOpen(const AdError& error) {
    Log().Line("ShowAOAFailed " + std::to_string(error.code) + " " + error.message + " " + error.ToString());
    RequestApplovinAppOpen();
}

// Same one-frame wait and move-then-call order as DeliverFull, for the app-open callback.
Routine AdManager::DeliverAppOpen() {
    Log().Line("StartCompleteMethod");
    co_await NextFrame{};
    if (OnAOAClosed) {
        auto callback = std::move(OnAOAClosed);
        OnAOAClosed = nullptr;
        callback();
    }
}

void AdManager::ShowAppOpen(const std::string& /*pos*/, std::function<void()> callback) {
    if (!CanShowAds()) return;
    OnAOAClosed = std::move(callback);
    // The ad must be present, showable and unexpired. Otherwise the callback, if there is one, is
    // called before this method returns.
    if (appOpenAd && appOpenAd->CanShowAd() && engine().LocalNow().ToSeconds() < appOpenExpireTime.ToSeconds()) {
        Log().Line("ShowAOA");
        appOpenAd->Show();
        return;
    }
    // A stale ad is neither shown nor replaced here.
    if (OnAOAClosed) {
        auto now = std::move(OnAOAClosed);
        OnAOAClosed = nullptr;
        now();
    }
}

// Reacts only to coming to the foreground, and hands the decision to the main thread, where the
// game state and the ads are used.
void AdManager::OnAppStateChanged(AppState state) {
    Log().Line(std::string("App State is ") + AppStateName(state));
    if (state != AppState::Foreground) return;
    AdNetwork* network = Network();
    if (!network) return;
    ComponentRef<AdManager> self(this);
    network->RunOnMainThread([self] {
        if (self) self->ReturnedToApp();
    });
}

// Decides whether a return to the app is greeted with an ad. The checks run in order and the first
// that applies ends the method with its own log line, so the log shows why no ad came.
void AdManager::ReturnedToApp() {
    // A battle that must run the same elsewhere (online, or rated and played again by the play
    // server) is not stopped by an ad the other game would not show.
    if (GameSession::Of(engine()).run.AdFree() && engine().ActiveScene() == "3_Game") {
        Log().Line("AdFree");
        return;
    }
    if (!curSetting.IsRefocusShowAds) {
        Log().Line("Off");
        return;
    }
    const DateTime now = engine().LocalNow();
    // Whole local seconds since the last counted return. With a gate of 30, a return after 20
    // seconds is refused. A clock set back gives a negative value, which is refused too.
    const double since = static_cast<double>(now.ToSeconds() - lastTimeRefocusShow.ToSeconds());
    if (since < static_cast<double>(curSetting.TimeBetweenRefocusShow)) {
        Log().Line("Time");
        return;
    }
    if (isAdsLeaveApp) {
        // Back from one of our own ads (or a page it opened): that is not a return to greet.
        isAdsLeaveApp = false;
        Log().Line("isAdsLeaveApp");
        return;
    }
    Log().Line(TrueFalse(curSetting.IsUseAppOpenAd));
    if (curSetting.IsUseAppOpenAd) ShowAppOpen("app_unpause", nullptr);
    // Recorded whether or not an ad appeared, so the gate spaces out the returns that pass the
    // checks, not the ads shown.
    lastTimeRefocusShow = now;
    // Stored so that ReadLastRefocusShow can carry the gate into the next run; both sides use the
    // system's UTC offset.
    if (KeyValueStore* store = Store())
        store->SetString("LastTimeRefocusShow", IsoLocalTime::Format(now, IsoLocalTime::SystemUtcOffsetMinutes()));
}

// ---- Banner ----------------------------------------------------------------------------------

void AdManager::ShowBanner() {
    if (!CanShowAds() || !curSetting.IsShowBanner) {
        Log().Line("Can't Show Banner");
        return;
    }
    if (numClickBanner >= curSetting.MaxClickBanner) {
        Log().Line("Can't Request Banner");
        return;
    }
    if (!bannerView) RequestBanner();
    if (curSetting.IsUseAdmob && bannerView) {
        Log().Line("ShowBanner");
        bannerView->Show();
    }
}

// Replaces any banner with a new one and starts its load. It repeats the checks made in ShowBanner
// because FinishInitialization calls it directly.
void AdManager::RequestBanner() {
    if (!CanShowAds()) {
        Log().Line("RequestCan'tShow");
        return;
    }
    if (numClickBanner >= curSetting.MaxClickBanner) {
        Log().Line("RequestCan'tRequest");
        return;
    }
    AdNetwork* network = Network();
    if (!network) return;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    bannerView = network->CreateBanner(
        curSetting.BANNER_ID, AdSize::AnchoredAdaptive(kScreenWidth, kScreenHeight, ScreenOrientation::Landscape),
        AdPosition::Bottom);
    ComponentRef<AdManager> self(this);
    // The handlers are attached before LoadAd so that no result is missed. bannerLoaded records
    // the outcome, and HideBanner uses it to choose between hiding and destroying.
    bannerView->onBannerAdLoaded = [self] {
        if (self) self->bannerLoaded = true;
    };
    bannerView->onBannerAdLoadFailed = [self](const AdError& error) {
        if (!self) return;
        self->Log().Line("FailLoadBanner " + error.ToString());
        self->bannerLoaded = false;
    };
    bannerView->onAdClicked = [self] {
        if (self) self->BannerClicked();
    };
    Log().Line("Loading banner ad." + curSetting.BANNER_ID);
    bannerView->LoadAd(Request());
}

// The click that reaches the cap also takes the banner away: with MaxClickBanner at 2, the second
// click hides it, and ShowBanner then refuses to bring it back.
void AdManager::BannerClicked() {
    isAdsLeaveApp = true;
    ++numClickBanner;
    if (numClickBanner >= curSetting.MaxClickBanner) HideBanner();
}

void AdManager::HideBanner() {
    // Before start-up has finished the wish is only recorded; InitializeAds and
    // FinishInitialization read it before they put up the first banner.
    if (!IsAdsInited) {
        IsHideBanner = true;
        return;
    }
    if (!bannerView) return;
    // A banner that has not loaded is destroyed, so it cannot appear later when its load
    // completes. ShowBanner then finds none and requests a new one, while a loaded banner is only
    // hidden and can be shown again.
    if (!bannerLoaded) {
        bannerView->Destroy();
        bannerView.reset();
        return;
    }
    if (curSetting.IsUseAdmob) bannerView->Hide();
}

}  // namespace iv
