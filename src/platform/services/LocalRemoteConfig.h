// The desktop remote-configuration client: "fetching" reads a JSON object of key -> value from a
// file (remote_config.json in the data folder unless another is given), answering on the main
// thread after a short delay. A missing or malformed file is a failed fetch with a clear message;
// a malformed file of the data folder's own is set aside as remote_config.json.damaged.
// Activated values are kept in the data folder, so they survive restarts.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/services/RemoteConfig.h"
#include "platform/time/Time.h"

namespace iv {

class MainThreadQueue;

class LocalRemoteConfig : public RemoteConfig {
public:
    static constexpr const char* kSourceFileName = "remote_config.json";
    static constexpr const char* kActiveFileName = "remote_config_active.json";

    // sourceFile empty: the data folder's remote_config.json.
    LocalRemoteConfig(MainThreadQueue& queue, const Time& time, std::string dataFolder, std::string sourceFile,
                      double answerDelaySeconds = 0.25);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetDefaults(const std::map<std::string, ConfigValue>& defaults, std::function<void()> onDone) override;
    void Fetch(double cacheExpirySeconds, std::function<void()> onDone) override;
    FetchStatus LastFetchStatus() const override { return status; }
    std::string LastFetchError() const override { return fetchError; }
    void Activate(std::function<void(bool)> onDone) override;
    RemoteValue GetValue(const std::string& key) const override;
    bool ReadsLocally() const override { return true; }
    void Forget(const std::string& key) override;

    using Values = std::map<std::string, ConfigValue>;
    // Reads a configuration text; nullopt with a message when it is not a JSON object of texts,
    // numbers, booleans (read as "true" / "false") or nested JSON (kept as its text).
    static std::optional<Values> ParseValues(const std::string& text, std::string& error);

private:
    void LoadActive();
    bool SaveActive(std::string& error) const;

    MainThreadQueue& queue;
    const Time& time;
    std::string folder;
    std::string source;
    bool ownSource = false;  // the data folder's remote_config.json, not a file given by name
    double delay;
    Values defaults;
    Values fetched;
    Values active;
    bool fetchedWaiting = false;  // fetched values not yet activated
    std::optional<double> lastSuccessAt;
    FetchStatus status = FetchStatus::Pending;
    std::string fetchError;
};

}  // namespace iv
