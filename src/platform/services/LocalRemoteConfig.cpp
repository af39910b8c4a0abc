// File-backed remote configuration for the desktop.
#include "platform/services/LocalRemoteConfig.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/TextFiles.h"
#include "platform/services/MainThreadQueue.h"

namespace iv {

LocalRemoteConfig::LocalRemoteConfig(MainThreadQueue& queue, const Time& time, std::string dataFolder,
                                     std::string sourceFile, double answerDelaySeconds)
    : queue(queue),
      time(time),
      folder(std::move(dataFolder)),
      source(std::move(sourceFile)),
      delay(answerDelaySeconds) {
    // Must be noted before source is filled in, because afterwards the two cases look alike. Fetch
    // may rename only the data folder's own file.
    ownSource = source.empty();
    if (ownSource) source = folder + "/" + kSourceFileName;
    // Values activated in an earlier run are readable at once, before any fetch.
    LoadActive();
}

// All or nothing: one bad value rejects the whole text, so callers never see a partly read set.
std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ParseValues(const std::string& text, std::string& error) {
    auto parsed = JsonText::Parse(text, error);
    if (!parsed) return std::nullopt;
    nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = "must be a JSON object of key: value";
        return std::nullopt;
    }
    Values out;
    for (auto& [key, v] : j.items()) {
        // A value is held as either a string or a double. Booleans become the words true or false,
        // and nested objects and arrays become their JSON text, {"a": 1} turning into {"a":1}.
        if (v.is_string())
            out[key] = v.get<std::string>();
        else if (v.is_boolean())
            out[key] = std::string(v.get<bool>() ? "true" : "false");
        else if (v.is_number())
            out[key] = v.get<double>();
        else if (v.is_object() || v.is_array())
            out[key] = v.dump();
        else {
            error = "value of \"" + key + "\" is null";
            return std::nullopt;
        }
    }
    return out;
}

void LocalRemoteConfig::LoadActive() {
    std::string path = folder + "/" + kActiveFileName;
    auto text = ReadTextFile(path);
    // No file just means nothing has been activated and kept yet; active stays empty and nothing
    // is logged.
    if (!text) return;
    std::string error;
    auto values = ParseValues(*text, error);
    if (!values) {
        // Keep the damaged copy for a look; the client starts from its defaults.
        std::error_code ec;
        // The error_code form does not throw, so a failed rename cannot stop the constructor.
        std::filesystem::rename(path, path + ".damaged", ec);
        logging::Writef(LogLevel::Warn, "activated remote configuration %s is damaged (%s); set aside as %s.damaged",
                        path.c_str(), error.c_str(), kActiveFileName);
        return;
    }
    active = std::move(*values);
}

bool LocalRemoteConfig::SaveActive(std::string& error) const {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : active) {
        if (auto* s = std::get_if<std::string>(&v))
            j[k] = *s;
        else
            j[k] = std::get<double>(v);
    }
    std::string path = folder + "/" + kActiveFileName;
    // The temporary file lies in the same folder, so the rename below stays within one file
    // system.
    std::string temp = path + ".tmp";
    {
        // The surrounding block closes the stream before the rename. The flush test also catches a
        // failure of the write before it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump();
        if (!out.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);  // all or nothing: a crash leaves the old file
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}

void LocalRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    queue.Post(
        [onDone] {
            if (onDone) onDone(DependencyStatus::Available);
        },
        delay);
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, ConfigValue>& values, std::function<void()> onDone) {
    // The lambda takes copies of the map and the callback, since the caller's may be gone when it
    // runs. The new map replaces the old defaults entirely rather than being merged in, and
    // GetValue sees it only from then on.
    queue.Post(
        [this, values, onDone] {
            defaults = values;
            if (onDone) onDone();
        },
        delay);
}

void LocalRemoteConfig::Fetch(double cacheExpirySeconds, std::function<void()> onDone) {
    // Set at once, while the outcome is applied in the queued step below; in between, status reads
    // Pending.
    status = FetchStatus::Pending;
    double now = time.realtimeSinceStartup;
    // An expiry of 0 or less forces a read, as does having had no success yet. With an expiry of
    // 3600, a success at 100 and a call at 700, 600 seconds have passed and the file is not read.
    bool cached = cacheExpirySeconds > 0 && lastSuccessAt && now - *lastSuccessAt < cacheExpirySeconds;
    std::optional<Values> values;
    std::string error;
    bool missing = false;  // no file is the usual case: no one has configured anything
    if (!cached) {
        auto text = ReadTextFile(source);
        missing = !text;
        if (!text)
            error = "remote configuration " + source + " not found";
        else if (auto parsed = ParseValues(*text, error); parsed)
            values = std::move(parsed);
        else {
            error = "remote configuration " + source + " is malformed: " + error;
            // The data folder's own file would fail every fetch of every start: it is kept aside
            // for a look, as the activated copy is. A file named on the command line stays.
            std::error_code ec;
            if (ownSource) {
                std::filesystem::rename(source, source + ".damaged", ec);
                if (!ec) error += "; set aside as " + std::string(kSourceFileName) + ".damaged";
            }
        }
    }
    // The file has been read by now, and only the outcome waits for the delay. The captured now is
    // the time of the call, so the cache's age counts from the read and not from the answer.
    queue.Post(
        [this, cached, values, error, missing, now, onDone] {
            if (cached) {
                // A cached answer leaves fetched and its waiting flag alone, so values not yet
                // activated can still be activated.
                status = FetchStatus::Success;
                fetchError.clear();
            } else if (values) {
                status = FetchStatus::Success;
                fetchError.clear();
                fetched = *values;
                // Fetched values stay out of GetValue until Activate moves them over.
                fetchedWaiting = true;
                lastSuccessAt = now;
            } else {
                // Neither fetched nor lastSuccessAt is touched, so a failure does not lose an
                // earlier success.
                status = FetchStatus::Failure;
                fetchError = error;
                logging::Writef(missing ? LogLevel::Info : LogLevel::Warn, "%s", error.c_str());
            }
            if (onDone) onDone();
        },
        delay);
}

void LocalRemoteConfig::Activate(std::function<void(bool)> onDone) {
    queue.Post(
        [this, onDone] {
            bool changed = false;
            // Without a new fetch since the last activation there is nothing to move, and the
            // callback gets false.
            if (fetchedWaiting) {
                fetchedWaiting = false;
                // Compared before active is overwritten. Fetching the same values again therefore
                // reports false and writes no file.
                changed = fetched != active;
                active = fetched;
                std::string error;
                // If saving fails, the new values still apply for this run and changed stays true;
                // only the next start lacks them.
                if (changed && !SaveActive(error))
                    logging::Writef(LogLevel::Warn, "activated remote configuration not kept: %s", error.c_str());
            }
            if (onDone) onDone(changed);
        },
        delay);
}

// Activated values win over defaults, and the source tells the caller which it got. A key in
// neither gives an empty RemoteValue.
RemoteValue LocalRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) return RemoteValue(it->second, ValueSource::Remote);
    if (auto it = defaults.find(key); it != defaults.end()) return RemoteValue(it->second, ValueSource::Default);
    return RemoteValue();
}

void LocalRemoteConfig::Forget(const std::string& key) {
    // Removed here too, or a waiting Activate would bring the key back. Defaults are kept, so
    // GetValue falls back to them, and a later fetch can supply the key again.
    fetched.erase(key);
    // The file is rewritten only when the key was really among the activated values.
    if (active.erase(key) == 0) return;
    std::string error;
    if (!SaveActive(error))
        logging::Writef(LogLevel::Warn, "activated remote configuration not kept: %s", error.c_str());
}

}  // namespace iv
