#include "ads/RemoteConfigManager.h"

#include <memory>
#include <optional>

#include "ads/AdLog.h"
#include "ads/AdManager.h"
#include "platform/services/Services.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

namespace {
// The instance of one engine: two engines in a process each keep their own.
struct RemoteConfigInstance : EngineSystem {
    ComponentRef<RemoteConfigManager> ins;
};
RemoteConfigInstance& InstanceOf(const Engine& engine) {
    auto& e = const_cast<Engine&>(engine);
    if (auto* slot = e.GetSystem<RemoteConfigInstance>()) return *slot;
    return e.AddSystem(std::make_unique<RemoteConfigInstance>());
}
}  // namespace

ComponentRef<RemoteConfigManager> RemoteConfigManager::Ins(const Engine& engine) { return InstanceOf(engine).ins; }

void RemoteConfigManager::Awake() {
    RemoteConfigManager* live = Ins(engine()).Get();
    if (!live || live->IsBeingDestroyed()) {
        InstanceOf(engine()).ins = this;
        engine().DontDestroyOnLoad(*gameObject().Root());
        StartCoroutine(Configure());
    } else if (live != this) {
        engine().Destroy(*gameObject().Root());
    }
}

void RemoteConfigManager::SetDefault(const std::string& key, const ConfigValue& defaultValue) {
    defaults.emplace(key, defaultValue);
}

RemoteConfig* RemoteConfigManager::Client() const {
    auto* services = engine().GetSystem<Services>();
    return services ? &services->remoteConfig() : nullptr;
}

RemoteValue RemoteConfigManager::GetValue(const std::string& key) const {
    if (RemoteConfig* client = Client())
        if (RemoteValue value = client->GetValue(key); value.source() != ValueSource::Static) return value;
    auto it = defaults.find(key);
    return it == defaults.end() ? RemoteValue() : RemoteValue(it->second, ValueSource::Default);
}

Routine RemoteConfigManager::Configure() {
    AdLog& log = AdLog::Of(engine());
    current = Stage::WaitingForAds;
    // A configuration read from this machine waits for nothing: the ad layer's readiness and
    // the pause before asking are there for a network service. Its fetch is complete as soon
    // as the file is read, so the loading screen has it before its first part ends.
    const bool local = Client() && Client()->ReadsLocally();
    if (!local) {
        co_await WaitUntil([this] { return AdManager::Ins(engine()) && AdManager::Ins(engine())->CanInitFirebase; });
        current = Stage::Pausing;
        co_await WaitRealtime(kStartDelaySeconds);
    }

    current = Stage::CheckingDependencies;
    RemoteConfig* client = Client();
    if (!client) {
        current = Stage::Stopped;
        log.Error("FirebaseInitFalse");
        co_return;
    }
    // Answers come in a later frame; the routine looks for them once a frame. The client's
    // callback shares the answer's box, so an answer after this module is gone lands nowhere
    // harmful. The waits look through plain pointers (the box lives as long as this routine):
    // g++ 12 can destroy an awaited temporary twice, which an owning capture does not survive.
    auto status = std::make_shared<std::optional<DependencyStatus>>();
    client->CheckAndFixDependencies([status](DependencyStatus s) { *status = s; });
    const std::optional<DependencyStatus>* answer = status.get();
    co_await WaitUntil([answer] { return answer->has_value(); });
    if (**status != DependencyStatus::Available) {
        current = Stage::Stopped;
        log.Error("FirebaseInitFalse");
        co_return;
    }
    log.Line("FirebaseInitComplete");

    current = Stage::WaitingForDefaults;
    co_await WaitUntil([this] { return WaitSetDefaultData; });
    co_await WaitUntil([this] { return static_cast<bool>(AdManager::Ins(engine())); });
    current = Stage::RegisteringDefaults;
    const KeyValueStore* store = StoreSystem::Of(engine());
    defaults[AdManager::Ins(engine())->androidFirebaseKey] =
        store ? store->GetString("AdSetting", "O") : std::string("O");
    auto done = std::make_shared<bool>(false);
    const bool* answered = done.get();
    client->SetDefaults(defaults, [done] { *done = true; });
    co_await WaitUntil([answered] { return *answered; });

    current = Stage::Fetching;
    *done = false;
    client->Fetch(0, [done] { *done = true; });
    co_await WaitUntil([answered] { return *answered; });
    log.Line("Firebase Fetch Complete");
    if (client->LastFetchStatus() != FetchStatus::Success) {
        // Defaults, or values activated in an earlier run, stay in force.
        log.Line("Firebase Fetch not successful: " + client->LastFetchError());
        Complete();
        co_return;
    }
    current = Stage::Activating;
    *done = false;
    client->Activate([done](bool) { *done = true; });
    co_await WaitUntil([answered] { return *answered; });
    Complete();
}

void RemoteConfigManager::Complete() {
    current = Stage::Complete;
    IsFetchComplete = true;
    // A callback may add another; each present at completion runs once.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(OnFetchComplete);
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace iv
