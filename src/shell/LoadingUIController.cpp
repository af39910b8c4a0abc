#include "shell/LoadingUIController.h"

#include <optional>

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

namespace {
// The loading time the client holds, when a bar can take it. A value out of range (a day's
// loading time holds every start on this screen) is told in one line and dropped from the
// client, so no later start reads it either.
std::optional<float> UsableLoadingTime(RemoteConfig& client, const std::string& key, float fallback) {
    const RemoteValue value = client.GetValue(key);
    if (value.source() == ValueSource::Static) return std::nullopt;  // the client knows no such key
    const double seconds = value.DoubleValue();
    if (seconds >= 0 && seconds <= LoadingUIController::kMaxLoadingSeconds)  // false for NaN too
        return static_cast<float>(seconds);
    logging::Writef(LogLevel::Warn, "remote loading time %g s is out of range (0 ... %g s); using %g s", seconds,
                    LoadingUIController::kMaxLoadingSeconds, static_cast<double>(fallback));
    if (value.source() == ValueSource::Remote) client.Forget(key);
    return std::nullopt;
}
}  // namespace

float LoadingUIController::RemoteLoadingTime(float fallback) const {
    auto* services = engine().GetSystem<Services>();
    return services ? UsableLoadingTime(services->remoteConfig(), loadingTimeKey, fallback).value_or(fallback)
                    : fallback;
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
        // A fetch that ends after this screen has gone is looked at too, so that a value out of
        // range is not kept for the next start. The engine outlives the module.
        config->OnFetchComplete.push_back([&game = engine(), key = loadingTimeKey, fallback = timeLoad] {
            if (auto* services = game.GetSystem<Services>()) UsableLoadingTime(services->remoteConfig(), key, fallback);
        });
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
