// RemoteConfigManager: the remote-configuration module, one live instance per run (Ins), on an
// object of the start-up scene that lives for the whole run.
//
// Once the ad manager says the ad layer is ready (CanInitFirebase), and 6 s of real time later
// (at once for a client that reads the configuration on this machine, ReadsLocally), it checks the client's
// dependencies, waits until the loading screen has registered its defaults (SetDefault, then WaitSetDefaultData =
// true), adds the stored ad settings text as the default of the ad manager's androidFirebaseKey, hands the defaults to
// the client, fetches (cache expiry 0), activates after a successful fetch, and then raises IsFetchComplete and calls
// every OnFetchComplete callback once. A failed fetch ends complete too; a failed dependency check stops the module for
// the run with IsFetchComplete false.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/RemoteValue.h"

namespace iv {

class RemoteConfigManager : public Component {
public:
    // The live instance of this engine's run, or none.
    static ComponentRef<RemoteConfigManager> Ins(const Engine& engine);

    // Real seconds between the ad layer's readiness and the dependency check.
    static constexpr double kStartDelaySeconds = 6;

    std::vector<std::function<void()>> OnFetchComplete;  // invoked once, when fetching has ended
    bool IsFetchComplete = false;                        // fetching has ended, whether it succeeded or not
    bool WaitSetDefaultData = false;                     // the loading screen has registered its defaults
    std::map<std::string, ConfigValue> defaults;

    enum class Stage {
        WaitingForAds,
        Pausing,
        CheckingDependencies,
        Stopped,
        WaitingForDefaults,
        RegisteringDefaults,
        Fetching,
        Activating,
        Complete
    };
    Stage stage() const { return current; }

    void Awake() override;

    // Adds a default handed to the client before the fetch; each key is registered once (a
    // second registration of a key is ignored).
    void SetDefault(const std::string& key, const ConfigValue& defaultValue);
    // The client's value of the key (activated, else the default handed to it); before the
    // client has a value for it, the default registered here.
    RemoteValue GetValue(const std::string& key) const;

private:
    RemoteConfig* Client() const;
    Routine Configure();
    void Complete();

    Stage current = Stage::WaitingForAds;
};

}  // namespace iv
