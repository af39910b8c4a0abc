// Remote configuration of tests: scripted answers, given in the next frame or held until the test
// releases them; every call is recorded in order.
#pragma once

#include <vector>

#include "platform/services/RemoteConfig.h"

namespace iv {

class MainThreadQueue;

class FakeRemoteConfig : public RemoteConfig {
public:
    explicit FakeRemoteConfig(MainThreadQueue& queue) : queue(queue) {}

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetDefaults(const std::map<std::string, ConfigValue>& defaults, std::function<void()> onDone) override;
    void Fetch(double cacheExpirySeconds, std::function<void()> onDone) override;
    FetchStatus LastFetchStatus() const override { return status; }
    std::string LastFetchError() const override { return status == FetchStatus::Failure ? "scripted failure" : ""; }
    void Activate(std::function<void(bool)> onDone) override;
    RemoteValue GetValue(const std::string& key) const override;
    void Forget(const std::string& key) override;

    // The script.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    FetchStatus fetchResult = FetchStatus::Success;
    std::map<std::string, ConfigValue> remoteValues;
    bool holdAnswers = false;
    // Sends every held answer (each in a later frame).
    void ReleaseHeld();

    // What happened: "CheckAndFixDependencies", "SetDefaults", "Fetch 0", "Activate", "Forget <key>".
    std::vector<std::string> calls;
    const std::map<std::string, ConfigValue>& defaultValues() const { return defaults; }
    size_t HeldCount() const { return held.size(); }

private:
    void Answer(std::function<void()> step);

    MainThreadQueue& queue;
    std::vector<std::function<void()>> held;
    std::map<std::string, ConfigValue> defaults;
    std::map<std::string, ConfigValue> fetched;
    std::map<std::string, ConfigValue> active;
    FetchStatus status = FetchStatus::Pending;
};

}  // namespace iv
