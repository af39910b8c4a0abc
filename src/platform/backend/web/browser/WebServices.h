// Builds and installs the browser build's services: the house ads, the local remote settings and
// sign-in of the desktop, the page's vibration, and the data folder in the page's lasting storage.
#pragma once

#include <string>

namespace iv {

class Engine;
class Services;

class WebServices {
public:
    // The folder the page script mounts on the browser's lasting storage before the game starts.
    static constexpr const char* kDataFolder = "/data";
    // `folder` is the data folder: a replay of a recording starts on an empty one of its own.
    static Services& Install(Engine& engine, const std::string& folder = kDataFolder);
};

}  // namespace iv
