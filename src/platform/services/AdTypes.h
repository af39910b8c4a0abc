// Plain records of the ad network: requests, errors, rewards, sizes, app states.
#pragma once

#include <string>
#include <vector>

namespace iv {

enum class AdKind { Interstitial, Rewarded, AppOpen, Banner };
const char* AdKindName(AdKind kind);

enum class AppState { Foreground, Background };
// "Foreground" / "Background".
const char* AppStateName(AppState state);

enum class ChildDirectedTreatment { Unspecified, NotChildDirected, ChildDirected };

struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "ironvale.ads";
    // The full text: code, message and domain together.
    std::string ToString() const;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

struct InitializationStatus {
    bool ready = true;
    std::string description;
};

enum class ScreenOrientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom };

struct AdSize {
    int width = 0;
    int height = 0;
    // The banner size for a strip as wide as the screen: a fixed share of the screen's height.
    static AdSize AnchoredAdaptive(int screenWidth, int screenHeight, ScreenOrientation orientation);
};

}  // namespace iv
