// Reading the house-ad settings file.
#include "platform/services/HouseAdSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/JsonText.h"
#include "platform/core/TextFiles.h"
#include "platform/services/Application.h"

namespace iv {

namespace {
using nlohmann::json;

// An absent member is no error: it returns true without touching out, so the caller's default
// stays. False means that error has been set.
bool ReadSeconds(const json& j, const char* name, double& out, std::string& error, const std::string& where) {
    if (!j.contains(name)) return true;
    const json& v = j[name];
    // The type test comes first because get<double> throws on a value that is not a number. NaN
    // would pass both range comparisons, hence isfinite.
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 600 || !std::isfinite(v.get<double>())) {
        error = where + name + " must be a number of seconds from 0 to 600";
        return false;
    }
    out = v.get<double>();
    return true;
}

// Refuses a misspelt member instead of silently running on its default. The where prefix names the
// nesting, so "fil" inside rewarded is reported as "rewarded.fil".
bool KnownMembers(const json& j, const std::set<std::string>& known, const std::string& where, std::string& error) {
    for (auto& [key, v] : j.items())
        if (!known.count(key)) {
            error = "unknown member \"" + where + key + "\"";
            return false;
        }
    return true;
}

// Writes straight into out, so a failure can leave it half filled; Parse then discards the whole
// object.
bool ReadKind(const json& j, const char* name, HouseAdKindSettings& out, std::string& error) {
    if (!j.contains(name)) return true;
    const json& k = j[name];
    std::string where = std::string(name) + ".";
    if (!k.is_object()) {
        error = std::string(name) + " must be an object";
        return false;
    }
    if (!KnownMembers(k, {"fill", "failFirst", "countdownSeconds"}, where, error)) return false;
    if (k.contains("fill")) {
        if (!k["fill"].is_number() || k["fill"].get<double>() < 0 || k["fill"].get<double>() > 1) {
            error = where + "fill must be a number from 0 to 1";
            return false;
        }
        out.fill = k["fill"].get<double>();
    }
    if (k.contains("failFirst")) {
        // A JSON 3.0 is a floating-point value and is refused here. The upper limit also keeps the
        // cast to int below within range.
        if (!k["failFirst"].is_number_integer() || k["failFirst"].get<int64_t>() < 0 ||
            k["failFirst"].get<int64_t>() > 1000000) {
            error = where + "failFirst must be a whole number of loads, 0 or more";
            return false;
        }
        out.failFirst = static_cast<int>(k["failFirst"].get<int64_t>());
    }
    return ReadSeconds(k, "countdownSeconds", out.countdownSeconds, error, where);
}
}  // namespace

const HouseAdKindSettings& HouseAdSettings::For(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial: return interstitial;
        case AdKind::Rewarded: return rewarded;
        case AdKind::AppOpen: return appOpen;
        case AdKind::Banner: break;
    }
    // Banner leaves the switch by break, so this return also ends the path for a value outside the
    // enum.
    return banner;
}

std::optional<HouseAdSettings> HouseAdSettings::Parse(const std::string& text, std::string& error) {
    auto parsed = JsonText::Parse(text, error);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    json& j = *parsed;
    // Names are checked before values, so with both an unknown member and a bad value in the file,
    // the unknown member is the one reported.
    if (!KnownMembers(j,
                      {"initDelaySeconds", "loadDelaySeconds", "seed", "clickUrl", "interstitial", "rewarded",
                       "appOpen", "banner"},
                      "", error))
        return std::nullopt;
    // Starts from the defaults in the class; each reader below overwrites just the members the
    // file has.
    HouseAdSettings s;
    if (!ReadSeconds(j, "initDelaySeconds", s.initDelaySeconds, error, "") ||
        !ReadSeconds(j, "loadDelaySeconds", s.loadDelaySeconds, error, ""))
        return std::nullopt;
    if (j.contains("seed")) {
        // The parser stores a whole number without a sign as unsigned, so 7 passes while -7 and
        // 7.5 do not. The full 64-bit range is accepted.
        if (!j["seed"].is_number_unsigned()) {
            error = "seed must be a whole number, 0 or more";
            return std::nullopt;
        }
        s.seed = j["seed"].get<uint64_t>();
    }
    if (j.contains("clickUrl")) {
        if (!j["clickUrl"].is_string()) {
            error = "clickUrl must be text";
            return std::nullopt;
        }
        s.clickUrl = j["clickUrl"].get<std::string>();
        // Checked here, as --store-page is on the command line: an address the game would
        // refuse to open is a bad file at start, not a silent no-op at the player's click.
        if (!Application::IsSafeWebAddress(s.clickUrl)) {
            error = "clickUrl must be a plain http or https address";
            return std::nullopt;
        }
    }
    if (!ReadKind(j, "interstitial", s.interstitial, error) || !ReadKind(j, "rewarded", s.rewarded, error) ||
        !ReadKind(j, "appOpen", s.appOpen, error) || !ReadKind(j, "banner", s.banner, error))
        return std::nullopt;
    return s;
}

// Adds the path to whatever message Parse left, so the caller can print error as it stands.
std::optional<HouseAdSettings> HouseAdSettings::Load(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path);
    if (!text) {
        error = "cannot read house-ad settings " + path;
        return std::nullopt;
    }
    auto s = Parse(*text, error);
    if (!s) error = "house-ad settings " + path + ": " + error;
    return s;
}

}  // namespace iv
