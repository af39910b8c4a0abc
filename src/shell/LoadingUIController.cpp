#include "shell/LoadingUIController.h"

#include "ads/AdManager.h"
#include "ads/RemoteConfigManager.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIImage.h"

namespace iv {

namespace {
constexpr float kFirstPart = 0.2f;
constexpr float kLoadingTimeWithoutAds = 3;
}  // namespace

void LoadingUIController::Start() { StartCoroutine(Loading()); }

void LoadingUIController::SetFill(float amount) {
    if (UIImage* bar = loadingBarFill.Get()) bar->fillAmount = amount;
}

float LoadingUIController::RemoteLoadingTime(float fallback) const {
    auto* services = engine().GetSystem<Services>();
    if (!services) return fallback;
    RemoteConfig& client = services->remoteConfig();
    const RemoteValue value = client.GetValue(loadingTimeKey);
    if (value.source() == ValueSource::Static) return fallback;  // the client knows no such key
    const double seconds = value.DoubleValue();
    if (seconds >= 0 && seconds <= kMaxLoadingSeconds) return static_cast<float>(seconds);  // false for NaN too
    // A day's loading time holds every start on this screen: the value is not taken, and not
    // kept for the next start either.
    logging::Writef(LogLevel::Warn, "remote loading time %g s is out of range (0 ... %g s); using %g s", seconds,
                    kMaxLoadingSeconds, static_cast<double>(fallback));
    if (value.source() == ValueSource::Remote) client.Forget(loadingTimeKey);
    return fallback;
}

void LoadingUIController::EndLoading() {
    if (ended) return;
    ended = true;
    onEndLoading.Invoke();
}

Routine LoadingUIController::Loading() {
    if (RemoteConfigManager* config = RemoteConfigManager::Ins(engine()).Get()) {
        config->SetDefault(loadingTimeKey, static_cast<double>(timeLoad));
        config->WaitSetDefaultData = true;
    }

    auto* tweens = engine().GetSystem<TweenSystem>();
    loadingTween.Stop();
    loadingTween = Tween();
    SetFill(0);
    if (tweens) {
        loadingTween = tweens->Float(*this, 0, kFirstPart, [this](float v) { SetFill(v); });
        co_await loadingTween.WaitForCompletion();
    }

    const double giveUpAt = engine().time().realtimeSinceStartup + fetchTimeoutSeconds;
    co_await WaitUntil([this, giveUpAt] {
        const RemoteConfigManager* config = RemoteConfigManager::Ins(engine()).Get();
        return !config || config->IsFetchComplete || engine().time().realtimeSinceStartup >= giveUpAt;
    });
    if (RemoteConfigManager::Ins(engine())) timeLoad = RemoteLoadingTime(timeLoad);
    if (const AdManager* ads = AdManager::Ins(engine()).Get(); ads && !ads->CanShowAds())
        timeLoad = kLoadingTimeWithoutAds;

    if (!tweens) {
        EndLoading();
        co_return;
    }
    const float from = loadingBarFill ? loadingBarFill->fillAmount : kFirstPart;
    TweenDef main;
    main.duration = timeLoad;
    main.ease = Ease::InOutSine;
    main.unscaledTime = true;
    main.onUpdate = [this] {
        AdManager* ads = AdManager::Ins(engine()).Get();
        if (!ads || !ads->ShowFirstOpen) return;
        loadingTween.Stop();
        loadingTween = Tween();
        EndLoading();
    };
    // Without an ad layer there is no first-open window to close: a full bar ends the loading.
    main.onComplete = [this] {
        if (AdManager* ads = AdManager::Ins(engine()).Get()) ads->ShowFirstOpen = true;
        EndLoading();
    };
    loadingTween = tweens->Float(
        *this, from, 1, [this](float v) { SetFill(v); }, main);
}

}  // namespace iv
