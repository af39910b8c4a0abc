/*
 * Turns typed text into a WebSocketUrl and writes one back as text. The parser trims the text,
 * refuses control characters, then cuts it from left to right into scheme, authority and target,
 * and the authority into host and port. Each failed check fills error and returns nullopt at once,
 * so the first problem found is the one reported. On success error is left as it was, so callers
 * must look at the returned optional and not at the string.
 */
#include "platform/net/WebSocketUrl.h"

#include <cctype>

namespace iv::net {

std::string WebSocketUrl::Text() const {
    std::string out = secure ? "wss://" : "ws://";
    out += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    out += ":" + std::to_string(port) + target;
    return out;
}

std::optional<WebSocketUrl> ParseWebSocketUrl(const std::string& text, std::string& error) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    const std::string s = text.substr(begin, end - begin);
    if (s.empty()) {
        error = "no play server address is set";
        return std::nullopt;
    }
    for (const char c : s) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused here as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            error = "the address may not hold spaces or control characters";
            return std::nullopt;
        }
    }
    WebSocketUrl url;
    size_t at = 0;
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (s.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
        return true;
    };
    if (startsWith("wss://")) {
        url.secure = true;
        at = 6;
    } else if (startsWith("ws://")) {
        at = 5;
    } else {
        error = "the address must start with ws:// or wss://";
        return std::nullopt;
    }
    const size_t slash = s.find_first_of("/?", at);
    const std::string authority = s.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    url.target = slash == std::string::npos ? "/" : s.substr(slash);
    if (url.target.front() == '?') url.target = "/" + url.target;
    if (url.target.find('#') != std::string::npos) {
        error = "the address may not hold a fragment (#)";
        return std::nullopt;
    }
    if (authority.find('@') != std::string::npos) {
        error = "the address may not hold a user name";
        return std::nullopt;
    }
    std::string portText;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "the address has an unclosed [";
            return std::nullopt;
        }
        // For [::1]:81 close is 4, so the host is the three characters ::1 and the rest is :81.
        url.host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                error = "the address has text after its host";
                return std::nullopt;
            }
            portText = rest.substr(1);
            if (portText.empty()) {
                error = "the address has a colon but no port";
                return std::nullopt;
            }
        }
        for (const char c : url.host) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                error = "the address's [host] is not an IPv6 address";
                return std::nullopt;
            }
        }
    } else {
        // The first colon splits host from port, so an IPv6 address without brackets fails:
        // fe80::1 gives the port text :1, which the digit check refuses. With no colon, substr
        // takes the whole authority.
        const size_t colon = authority.find(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) {
                error = "the address has a colon but no port";
                return std::nullopt;
            }
        }
        for (const char c : url.host) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') {
                error = "the address's host holds a character a host name may not";
                return std::nullopt;
            }
        }
    }
    if (url.host.empty()) {
        error = "the address names no host";
        return std::nullopt;
    }
    if (url.host.size() > 253) {
        error = "the address's host is too long";
        return std::nullopt;
    }
    // Empty can only mean that no colon was typed, since both branches above have refused a colon
    // with nothing after it.
    if (portText.empty()) {
        url.port = url.secure ? 443 : 80;
    } else {
        unsigned long port = 0;
        for (const char c : portText) {
            // The length limit is tested before a digit is added, so port never exceeds 99999 and
            // cannot overflow. Leading zeros count towards it: 000080 is refused.
            if (!std::isdigit(static_cast<unsigned char>(c)) || portText.size() > 5) {
                error = "the address's port is not a number from 1 to 65535";
                return std::nullopt;
            }
            port = port * 10 + static_cast<unsigned long>(c - '0');
        }
        if (port < 1 || port > 65535) {
            error = "the address's port is not a number from 1 to 65535";
            return std::nullopt;
        }
        url.port = static_cast<uint16_t>(port);
    }
    return url;
}

}  // namespace iv::net
