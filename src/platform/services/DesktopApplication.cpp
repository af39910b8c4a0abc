// Desktop application facts and the guarded browser launch.
#include "platform/services/DesktopApplication.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/Log.h"

namespace iv {

// Holds the facts given at construction and gates web links: OpenURL checks an address, records
// it, and passes it to SDL only in a windowed run.
DesktopApplication::DesktopApplication(PlatformKind kind, std::string dataFolder, bool windowed, std::string storePage)
    : kind(kind), folder(std::move(dataFolder)), windowed(windowed), storePage(std::move(storePage)) {}

std::string DesktopApplication::VersionText() const { return IRONVALE_VERSION; }

bool DesktopApplication::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        logging::Writef(LogLevel::Warn, "not opening \"%s\": only plain http(s) addresses are opened", url.c_str());
        return false;
    }
    opened.push_back(url);
    if (windowed && SDL_OpenURL(url.c_str()) != 0)
        logging::Writef(LogLevel::Warn, "could not open %s: %s", url.c_str(), SDL_GetError());
    // True means the address passed the check, even when the launch failed or the run has no
    // window.
    return true;
}

}  // namespace iv
