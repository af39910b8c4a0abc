// Desktop application facts and the guarded browser launch.
#include "platform/services/DesktopApplication.h"

#include <SDL.h>

#include <cstdio>

namespace iv {

// Holds the facts given at start and handles web addresses: OpenURL checks an address, records it,
// and hands it to SDL only in a windowed run.
DesktopApplication::DesktopApplication(PlatformKind kind, std::string dataFolder, bool windowed, std::string storePage)
    : kind(kind), folder(std::move(dataFolder)), windowed(windowed), storePage(std::move(storePage)) {}

std::string DesktopApplication::VersionText() const { return IRONVALE_VERSION; }

bool DesktopApplication::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        std::fprintf(stderr, "ironvale: not opening \"%s\": only plain http(s) addresses are opened\n", url.c_str());
        return false;
    }
    // Recorded before the launch, so the list also holds addresses of headless runs and of
    // launches that fail.
    opened.push_back(url);
    if (windowed && SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "ironvale: could not open %s: %s\n", url.c_str(), SDL_GetError());
    // True means the address was accepted; a failed launch is only reported on stderr.
    return true;
}

}  // namespace iv
