// One WebSocket connection to a server, as the platform gives it: the desktop runs it on a thread
// of its own (Boost.Beast), the browser on the page's WebSocket. Nothing here waits: Open returns
// at once (the name lookup, the connect and the handshakes happen elsewhere), sends are queued,
// and what arrived is taken with Poll on the game's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iv::net {

struct SocketEvent {
    enum class Kind : uint8_t {
        Opened,  // the handshake is done: sends made before it go out now
        Text,    // a text message (data)
        Binary,  // a binary message (data)
        Closed,  // the connection is over: code from the close frame (0 without one), data the reason
    };
    Kind kind = Kind::Opened;
    std::string data;
    uint16_t code = 0;
};

class WebSocketClient {
public:
    enum class State : uint8_t { Idle, Connecting, Open, Closed };

    virtual ~WebSocketClient() = default;
    // Starts connecting to the address (ws:// or wss://). A bad address, a failed lookup, connect
    // or handshake ends in a Closed event with the reason. One Open per client.
    virtual void Open(const std::string& url) = 0;
    // Queued until the connection is open; dropped once it is closed.
    virtual void SendText(std::string text) = 0;
    virtual void SendBinary(std::string bytes) = 0;
    // Starts the closing handshake (or drops a connection not yet open); a Closed event follows.
    virtual void Close(uint16_t code = 1000, const std::string& reason = "") = 0;
    // Every event since the last call, in order of arrival.
    virtual void Poll(std::vector<SocketEvent>& out) = 0;
    virtual State state() const = 0;
};

// The platform's client: Boost.Beast on the desktop, the browser's WebSocket in the page.
std::unique_ptr<WebSocketClient> MakeWebSocketClient();

// The desktop's wss:// connections trust the certificates of this PEM file beside the system's
// (a private CA: a test's, a LAN's); "" trusts the system's alone. Verification is never turned
// off: the chain must lead to one of them and the certificate must name the address's host.
// Connections opened from now on take it. The page trusts what its browser trusts.
void TrustCertificatesFrom(const std::string& pemFile);

}  // namespace iv::net
