// The text form of the ad settings record.
#include "ads/AdsSetting.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace iv {

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

// Each Read writes to out only when the member exists with the right kind, so the default already
// in out survives anything else. A 1 or "true" does not count as a boolean.
void Read(const json& j, const char* name, bool& out) {
    if (auto it = j.find(name); it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void Read(const json& j, const char* name, std::string& out) {
    if (auto it = j.find(name); it != j.end() && it->is_string()) out = it->get<std::string>();
}

// A number written with a fraction, such as 20.0, is not an integer here and leaves out unchanged.
void Read(const json& j, const char* name, int32_t& out) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) return;
    // Read wide first, so a number past 32 bits is refused rather than wrapped.
    if (it->is_number_unsigned()) {
        // Compared as unsigned: 18446744073709551615 read as int64_t would become -1 and pass the
        // signed range check below.
        const uint64_t v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) out = static_cast<int32_t>(v);
        return;
    }
    const int64_t v = it->get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        out = static_cast<int32_t>(v);
}
}  // namespace

// ordered_json keeps the order of these assignments, where plain json would sort the names. Each
// name must match the one in FromJson, or that member reads back as its default.
std::string AdsSetting::ToJson() const {
    ordered_json j;
    j["IsUseAdmob"] = IsUseAdmob;
    j["BANNER_ID"] = BANNER_ID;
    j["FULL_ID"] = FULL_ID;
    j["REWARD_ID"] = REWARD_ID;
    j["AOA_ID"] = AOA_ID;
    j["InterstitialImpToken"] = InterstitialImpToken;
    j["RewardedVideoImpToken"] = RewardedVideoImpToken;
    j["IsUseAppOpenAd"] = IsUseAppOpenAd;
    j["IsShowAOAFirstOpen"] = IsShowAOAFirstOpen;
    j["IsShowBanner"] = IsShowBanner;
    j["IsBannerInStart"] = IsBannerInStart;
    j["BannerColor"] = static_cast<int32_t>(BannerColor);
    j["MaxClickBanner"] = MaxClickBanner;
    j["TimeBetweenRefocusShow"] = TimeBetweenRefocusShow;
    j["TimeBetweenShowFull"] = TimeBetweenShowFull;
    j["MaxClickFull"] = MaxClickFull;
    j["MaxClickVideo"] = MaxClickVideo;
    j["IsRefocusShowAds"] = IsRefocusShowAds;
    // An id that is not valid UTF-8 must not stop the record from being written.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<AdsSetting> AdsSetting::FromJson(const std::string& text) {
    std::string error;
    const auto parsed = JsonText::Parse(text, error);
    // An array or a bare number can be valid JSON and still be no record. The reason in error goes
    // no further; the caller sees only nullopt.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const json& j = *parsed;
    // Starts from the member defaults, so the text {} gives a default record.
    AdsSetting s;
    Read(j, "IsUseAdmob", s.IsUseAdmob);
    Read(j, "BANNER_ID", s.BANNER_ID);
    Read(j, "FULL_ID", s.FULL_ID);
    Read(j, "REWARD_ID", s.REWARD_ID);
    Read(j, "AOA_ID", s.AOA_ID);
    Read(j, "InterstitialImpToken", s.InterstitialImpToken);
    Read(j, "RewardedVideoImpToken", s.RewardedVideoImpToken);
    Read(j, "IsUseAppOpenAd", s.IsUseAppOpenAd);
    Read(j, "IsShowAOAFirstOpen", s.IsShowAOAFirstOpen);
    Read(j, "IsShowBanner", s.IsShowBanner);
    Read(j, "IsBannerInStart", s.IsBannerInStart);
    // Read has no overload for the enum, so the colour passes through an integer that starts at
    // the default.
    int32_t colour = static_cast<int32_t>(s.BannerColor);
    Read(j, "BannerColor", colour);
    // Only listed colours are taken: 2 leaves Black. The iv:: is needed because the member
    // BannerColor hides the type of the same name here.
    if (colour == static_cast<int32_t>(iv::BannerColor::Black) ||
        colour == static_cast<int32_t>(iv::BannerColor::NoColor))
        s.BannerColor = static_cast<iv::BannerColor>(colour);
    Read(j, "MaxClickBanner", s.MaxClickBanner);
    Read(j, "TimeBetweenRefocusShow", s.TimeBetweenRefocusShow);
    Read(j, "TimeBetweenShowFull", s.TimeBetweenShowFull);
    Read(j, "MaxClickFull", s.MaxClickFull);
    Read(j, "MaxClickVideo", s.MaxClickVideo);
    Read(j, "IsRefocusShowAds", s.IsRefocusShowAds);
    return s;
}

}  // namespace iv
