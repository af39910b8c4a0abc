// The remote-configuration client, in its order of use: dependency check, defaults, fetch with a
// cache expiry, last-fetch status, activate, read a value as text or double. Every asynchronous
// answer comes on the main thread in a later frame. Reads see defaults until values are activated.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/services/RemoteValue.h"

namespace iv {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
enum class FetchStatus { Success, Failure, Pending };

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetDefaults(const std::map<std::string, ConfigValue>& defaults, std::function<void()> onDone) = 0;
    // A cache expiry of 0 always asks the source again.
    virtual void Fetch(double cacheExpirySeconds, std::function<void()> onDone) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    // Why the last fetch failed; empty otherwise.
    virtual std::string LastFetchError() const = 0;
    // onDone receives whether the active values changed.
    virtual void Activate(std::function<void(bool changed)> onDone) = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
    // Drops the activated value of the key (one the game cannot use), from what the client keeps
    // for later runs too: the default answers again until a fetch brings another value.
    virtual void Forget(const std::string& key) = 0;
    // The values are read from this machine (a file), not fetched over a network: there is
    // nothing to wait for before asking, and a fetch is complete once the file is read.
    virtual bool ReadsLocally() const { return false; }
};

}  // namespace iv
