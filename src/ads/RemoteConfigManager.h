// RemoteConfigManager: the remote-configuration module, one live instance per run (Ins). The
// loading screen registers its defaults, raises WaitSetDefaultData and waits for
// IsFetchComplete; other modules may add callbacks to OnFetchComplete.
//
// Until the ad layer is built (docs/ARCHITECTURE.md, waiting calls) the module only keeps the
// defaults: no instance is created, so callers take their own defaults.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/RemoteValue.h"

namespace iv {

class RemoteConfigManager : public Component {
public:
    static inline ComponentRef<RemoteConfigManager> Ins;

    std::vector<std::function<void()>> OnFetchComplete;  // invoked once, when fetching has ended
    bool IsFetchComplete = false;                        // fetching has ended, whether it succeeded or not
    bool WaitSetDefaultData = false;                     // the loading screen has registered its defaults
    std::map<std::string, ConfigValue> defaults;

    // Adds a default handed to the client before the fetch; each key is registered once.
    void SetDefault(const std::string& key, const ConfigValue& defaultValue);
};

}  // namespace iv
