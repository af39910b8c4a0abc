// The address of a WebSocket server as the player types it: ws://HOST[:PORT][/PATH] or wss://...
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace iv::net {

struct WebSocketUrl {
    bool secure = false;  // wss://
    std::string host;     // a name, an IPv4 address or an IPv6 address without its brackets
    uint16_t port = 0;    // 80 or 443 when the address names none
    std::string target;   // the path and query, "/" at least

    // The address written out again, as the browser's WebSocket takes it.
    std::string Text() const;
};

// The address, or nullopt with a line for the player in error ("the address must start with
// ws:// or wss://", ...). Spaces around it are ignored; anything else that a URL may not hold here
// (user names, fragments, spaces inside, control characters) is refused.
std::optional<WebSocketUrl> ParseWebSocketUrl(const std::string& text, std::string& error);

}  // namespace iv::net
