// Desktop application facts and the guarded browser launch.
#include "platform/services/DesktopApplication.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace iv {

const char* PlatformName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::DesktopPlayer: return "DesktopPlayer";
        case PlatformKind::DesktopEditor: return "DesktopEditor";
        case PlatformKind::Android: return "Android";
        case PlatformKind::IPhone: return "IPhone";
    }
    return "?";
}

DesktopApplication::DesktopApplication(PlatformKind kind, std::string dataFolder, bool windowed, std::string storePage)
    : kind(kind), folder(std::move(dataFolder)), windowed(windowed), storePage(std::move(storePage)) {}

std::string DesktopApplication::VersionText() const { return IRONVALE_VERSION; }

bool DesktopApplication::IsSafeWebAddress(const std::string& url) {
    if (url.size() > 2048) return false;
    std::string lower;
    for (char c : url) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
        if (std::strchr("\"'`\\<>^{}|", c)) return false;
    }
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host.find('@') != std::string::npos) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

bool DesktopApplication::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        std::fprintf(stderr, "ironvale: not opening \"%s\": only plain http(s) addresses are opened\n", url.c_str());
        return false;
    }
    opened.push_back(url);
    if (windowed && SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "ironvale: could not open %s: %s\n", url.c_str(), SDL_GetError());
    return true;
}

}  // namespace iv
