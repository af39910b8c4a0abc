// AdManager: the ad layer's single instance (Ins), on an object of the start-up scene that lives
// for the whole run. Callers test Ins for presence and go on without ads when it is absent.
//
// It chooses the current settings record, starts the platform's ad network, keeps one
// interstitial, one rewarded video and one app-open ad loaded in the background, holds the
// banner, and answers the game's requests:
//
//   ShowFull(callback)            an interstitial when one may and can be shown; the callback runs
//                                 once, one frame after the ad closed (or failed to open), or one
//                                 frame after the call when none is shown
//   ShowRewardedVideo(callback)   a rewarded video; callback(true) when the reward was earned
//   ShowBanner() / HideBanner()   the menu's banner strip (hiding keeps a loaded banner)
//   ShowAppOpen(pos, callback)    the app-open ad, at first open and on return to the app
//
// Everything runs on the main thread: the network delivers its answers and events there in a
// later frame. Developer lines go to AdLog only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSetting.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"

namespace iv {

class AdLog;
class KeyValueStore;

class AdManager : public Component {
public:
    // The live instance of this engine's run, or none.
    static ComponentRef<AdManager> Ins(const Engine& engine);

    // ---- Set in the scene --------------------------------------------------------------------
    AdsSetting androidSetting;                        // current record on the first run of an installation
    std::string androidFirebaseKey = "test_android";  // remote-configuration key of the stored record
    bool isAutoLoadFull = true;                       // interstitials are loaded in the background
    // The keyword every ad request carries, the same for the four kinds.
    std::string adRequestKeyword = "arcade tank battle";

    // ---- State (read by callers and tests; written by the layer) -----------------------------
    AdsSetting curSetting;         // the record every operation reads
    bool CanInitFirebase = false;  // readiness signal for the remote configuration
    bool IsAdsInited = false;
    bool IsHideBanner = false;  // hiding was asked for before start-up completed
    int32_t numInterShowed = 0;
    int32_t numRewardShowed = 0;
    int32_t numClickBanner = 0;
    std::shared_ptr<BannerView> bannerView;
    bool bannerLoaded = false;
    int32_t curRetryFull = 0;
    int32_t maxFullRetryCount = 3;
    float lastTimeShowFull = 0;  // game time of the last interstitial
    int32_t numClickFull = 0;
    std::function<void()> OnFullClosed;
    std::shared_ptr<InterstitialAd> interstitialAd;
    bool ShowFirstOpen = false;  // the first-open window is over (loading screen, app-open ad)
    int32_t curRetryAOA = 0;
    int32_t maxAOARetryCount = 3;
    std::function<void()> OnAOAClosed;
    std::shared_ptr<AppOpenAd> appOpenAd;
    DateTime appOpenExpireTime;
    static constexpr int64_t APPOPEN_TIMEOUT = 4 * 60 * 60;  // seconds a loaded app-open ad stays fresh
    int32_t numClickReward = 0;
    bool triggerCompleteMethod = false;  // a rewarded result is still owed as not earned
    int32_t currentRetryRewardedVideo = 0;
    int32_t maxRetryCount = 3;
    std::function<void(bool)> OnCompleteMethod;
    std::shared_ptr<RewardedAd> rewardedAd;
    DateTime lastTimeRefocusShow;  // local time of the last app-open attempt on return

    // ---- Lifecycle ---------------------------------------------------------------------------
    void Awake() override;
    void Start() override;

    // ---- Start-up and switches ---------------------------------------------------------------
    // True while ads have not been removed ("RemoveAds" stored 0; read afresh on every call).
    bool CanShowAds() const;
    // Stores "RemoveAds" 1 and hides the banner. Rewarded videos stay available.
    void RemoveAds();
    // An ad took the player out of the app; the return-to-app handling clears it.
    bool IsAdsLeaveApp() const { return isAdsLeaveApp; }
    void SetIsAdsLeaveApp(bool value) { isAdsLeaveApp = value; }
    void OpenAdInspector();

    // ---- Interstitial ------------------------------------------------------------------------
    void ShowFull(std::function<void()> callback);
    // Started and past the time gate (game time).
    bool CanShowFull() const;
    bool HaveShowFull() const;
    void ResetShowFullTime();

    // ---- Rewarded video ----------------------------------------------------------------------
    void ShowRewardedVideo(std::function<void(bool)> callback);
    bool IsRewardVideoAvailable() const;

    // ---- App-open ad -------------------------------------------------------------------------
    // pos names the placement ("first_open", "app_unpause") for the log only.
    void ShowAppOpen(const std::string& pos, std::function<void()> callback);
    void OnAppStateChanged(AppState state);

    // ---- Banner ------------------------------------------------------------------------------
    void ShowBanner();
    void HideBanner();

private:
    AdNetwork* Network() const;
    KeyValueStore* Store() const;
    AdLog& Log() const;
    AdRequest Request() const { return AdRequest{{adRequestKeyword}}; }
    float GameTimeNow() const;
    void WriteStartupLog() const;
    void ChooseCurrentSetting();
    void ReadLastRefocusShow();
    void InitializeAds();
    void FinishInitialization();
    Routine SignalReadiness();

    bool CanRequestFull() const;
    void RequestFull();
    void FullLoadFailed();
    void FullClosed();
    void FullFailedToOpen(const AdError& error);
    void FullClicked();
    Routine DeliverFull();

    void RequestRewardBasedVideo();
    void RewardLoadFailed();
    void RewardEarned();
    void RewardClosed();
    void RewardFailedToOpen(const AdError& error);
    void RewardClicked();
    Routine DeliverReward(bool rewarded);
    // Hands the result to the caller inside the call; nothing else can deliver it after.
    void AnswerRewardNow(bool rewarded);

    void RequestApplovinAppOpen();
    void AppOpenLoaded();
    void AppOpenLoadFailed();
    void AppOpenClosed();
    void AppOpenFailedToOpen(const AdError& error);
    Routine DeliverAppOpen();
    void ReturnedToApp();

    void RequestBanner();
    void BannerClicked();

    bool isAdsLeaveApp = false;
};

}  // namespace iv
