// AdsSetting: every switch, ad unit id, click cap and time gate of the ad layer in one flat
// record. The ad manager holds one current record, chosen once at its creation and kept in the
// store as JSON text under "AdSetting".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace iv {

// Carried in the record and its text; nothing reads it.
enum class BannerColor : int32_t { Black = 0, NoColor = 1 };

struct AdsSetting {
    bool IsUseAdmob = false;  // the ad network path; off: no network start-up, answers at once
    std::string BANNER_ID;
    std::string FULL_ID;
    std::string REWARD_ID;
    std::string AOA_ID;
    std::string InterstitialImpToken;   // only written to the start-up log
    std::string RewardedVideoImpToken;  // only written to the start-up log
    bool IsUseAppOpenAd = false;
    bool IsShowAOAFirstOpen = false;
    bool IsShowBanner = false;
    bool IsBannerInStart = false;
    iv::BannerColor BannerColor = iv::BannerColor::Black;
    int32_t MaxClickBanner = 0;          // 0: no banner is ever shown
    int32_t TimeBetweenRefocusShow = 5;  // wall-clock seconds between return-to-app attempts
    int32_t TimeBetweenShowFull = 20;    // game-time seconds between interstitials
    int32_t MaxClickFull = 3;
    int32_t MaxClickVideo = 3;
    bool IsRefocusShowAds = true;

    // One line, members in the order above, named as above; booleans true / false, the colour
    // as its number.
    std::string ToJson() const;
    // nullopt when the text is not a JSON object. A member that is missing, or that has the
    // wrong kind of value, keeps its default; members the record does not have are ignored.
    static std::optional<AdsSetting> FromJson(const std::string& text);

    bool operator==(const AdsSetting&) const = default;
};

}  // namespace iv
