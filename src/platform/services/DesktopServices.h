// Builds and installs the desktop services for a run of the game.
#pragma once

#include <string>

namespace iv {

class Engine;
class Services;

struct DesktopServiceOptions {
    std::string dataDir{};           // empty: the user's standard per-app folder
    std::string adsFile{};           // empty: house_ads.json in the data folder, if there is one
    std::string remoteConfigFile{};  // empty: remote_config.json in the data folder
    std::string pingHost{};          // empty: connectivity checks never complete
    bool dev = false;                // the desktop editor platform
    bool windowed = false;           // addresses open in the browser only with a window
    std::string storePage{};         // the game's page in the app store; empty: none
};

class DesktopServices {
public:
    // Returns the installed system, or null with a message for a bad option or file.
    static Services* Install(Engine& engine, const DesktopServiceOptions& options, std::string& error);
};

}  // namespace iv
