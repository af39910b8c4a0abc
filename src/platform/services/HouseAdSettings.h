// Settings of the desktop house-ad network: how long answers take, how often each kind fills or
// fails, how long full-screen ads run, where a click goes. Read from a JSON file:
//
//   {"initDelaySeconds": 0.2, "loadDelaySeconds": 0.5, "seed": 7,
//    "clickUrl": "http://127.0.0.1/ironvale/levels",
//    "interstitial": {"fill": 1.0, "failFirst": 0, "countdownSeconds": 5},
//    "rewarded": {...}, "appOpen": {...}, "banner": {"fill": 1.0, "failFirst": 0}}
//
// Every member is optional. "fill" is the chance that a load that does not fail gets an ad;
// "failFirst" makes that many first loads of the kind fail with a network error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/AdTypes.h"

namespace iv {

struct HouseAdKindSettings {
    double fill = 1;
    int failFirst = 0;
    double countdownSeconds = 5;
};

class HouseAdSettings {
public:
    static constexpr const char* kFileName = "house_ads.json";

    double initDelaySeconds = 0.2;
    double loadDelaySeconds = 0.5;
    uint64_t seed = 1;
    // Kept on this machine: no ad click ever sends the player's browser off to the internet.
    std::string clickUrl = "http://127.0.0.1/ironvale/levels";
    HouseAdKindSettings interstitial{1, 0, 5};
    HouseAdKindSettings rewarded{1, 0, 10};
    HouseAdKindSettings appOpen{1, 0, 3};
    HouseAdKindSettings banner{1, 0, 0};

    const HouseAdKindSettings& For(AdKind kind) const;
    // nullopt with a message naming the member at fault.
    static std::optional<HouseAdSettings> Parse(const std::string& text, std::string& error);
    static std::optional<HouseAdSettings> Load(const std::string& path, std::string& error);
};

}  // namespace iv
