// Scripted remote configuration.
#include "platform/services/FakeRemoteConfig.h"

#include <cstdio>

#include "platform/services/MainThreadQueue.h"

namespace iv {

// Plays a scripted remote configuration. Each request is logged in calls at once, while its effect
// and callback travel in a step that Answer posts to the main-thread queue or holds until
// ReleaseHeld. Values move from remoteValues to fetched in Fetch's step and on to active in
// Activate's, and GetValue looks in active before defaults.
void FakeRemoteConfig::Answer(std::function<void()> step) {
    if (holdAnswers)
        held.push_back(std::move(step));
    else
        queue.Post(std::move(step));
}

void FakeRemoteConfig::ReleaseHeld() {
    for (auto& h : held) queue.Post(std::move(h));
    held.clear();
}

void FakeRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    calls.push_back("CheckAndFixDependencies");
    // Copied at the call, so changing the script while the answer is held has no effect on it;
    // Fetch instead reads fetchResult and remoteValues when its step runs.
    DependencyStatus answer = dependencyStatus;
    Answer([onDone, answer] {
        if (onDone) onDone(answer);
    });
}

void FakeRemoteConfig::SetDefaults(const std::map<std::string, ConfigValue>& values, std::function<void()> onDone) {
    calls.push_back("SetDefaults");
    Answer([this, values, onDone] {
        defaults = values;
        if (onDone) onDone();
    });
}

void FakeRemoteConfig::Fetch(double cacheExpirySeconds, std::function<void()> onDone) {
    char text[64];
    std::snprintf(text, sizeof text, "Fetch %g", cacheExpirySeconds);
    calls.push_back(text);
    status = FetchStatus::Pending;
    Answer([this, onDone] {
        status = fetchResult;
        if (status == FetchStatus::Success) fetched = remoteValues;
        if (onDone) onDone();
    });
}

void FakeRemoteConfig::Activate(std::function<void(bool)> onDone) {
    calls.push_back("Activate");
    Answer([this, onDone] {
        // Compared before active is overwritten, so a second Activate with nothing newly fetched
        // reports false.
        bool changed = status == FetchStatus::Success && fetched != active;
        if (status == FetchStatus::Success) active = fetched;
        if (onDone) onDone(changed);
    });
}

RemoteValue FakeRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) return RemoteValue(it->second, ValueSource::Remote);
    if (auto it = defaults.find(key); it != defaults.end()) return RemoteValue(it->second, ValueSource::Default);
    return RemoteValue();
}

void FakeRemoteConfig::Forget(const std::string& key) {
    calls.push_back("Forget " + key);
    fetched.erase(key);
    active.erase(key);
}

}  // namespace iv
