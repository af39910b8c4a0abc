// The platform names and the address check every platform's browser launch shares.
#include "platform/services/Application.h"

#include <cctype>
#include <cstring>

namespace iv {

// Turns a platform kind into its name and decides whether a text may be opened as a web address.
// The address check is a chain of refusals: length, scheme, characters of the whole text, then the
// host alone. It returns true only when none of them applies.
const char* PlatformName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::DesktopPlayer: return "DesktopPlayer";
        case PlatformKind::DesktopEditor: return "DesktopEditor";
        case PlatformKind::Android: return "Android";
        case PlatformKind::IPhone: return "IPhone";
    }
    return "?";
}

bool Application::IsSafeWebAddress(const std::string& url) {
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
        // strchr also matches the terminating zero of its list, but a zero character was already
        // refused by the line above.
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

}  // namespace iv
