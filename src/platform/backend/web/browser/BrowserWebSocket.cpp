// The page's WebSocket client: the browser's own WebSocket through Emscripten. Its callbacks run
// on the page's one thread between frames; they only queue, and Poll hands the queue over.
#include <emscripten/websocket.h>

#include <deque>

#include "platform/net/WebSocketClient.h"
#include "platform/net/WebSocketUrl.h"

namespace iv::net {
namespace {

// The state only moves forward, Idle, Connecting, Open, Closed, and may skip steps on the way to
// Closed. Nothing leads back, so one object serves one connection. Finish alone enters Closed,
// which is why a reader of Poll gets at most one Closed event, and gets it last.
class BrowserWebSocket final : public WebSocketClient {
public:
    ~BrowserWebSocket() override {
        if (socket > 0) {
            if (current == State::Open || current == State::Connecting)
                emscripten_websocket_close(socket, 1001, "going away");
            // The callbacks hold a bare pointer to this object, so the handle must go before the
            // object does.
            emscripten_websocket_delete(socket);
        }
    }

    // Failures here are not returned: they come out of Poll as a Closed event with code 0 and the
    // cause as its text. A second call is ignored, even after a close.
    void Open(const std::string& text) override {
        if (current != State::Idle) return;
        current = State::Connecting;
        std::string error;
        const auto url = ParseWebSocketUrl(text, error);
        if (!url) return Finish(0, error);
        if (!emscripten_websocket_is_supported()) return Finish(0, "this browser has no WebSocket");
        // The attributes keep only a pointer into this string, so it must live until the socket is
        // made.
        const std::string address = url->Text();
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = address.c_str();
        attributes.protocols = nullptr;
        attributes.createOnMainThread = EM_TRUE;
        socket = emscripten_websocket_new(&attributes);
        if (socket <= 0) return Finish(0, "the browser refused the address " + address);
        // Handlers can be set after the socket is made because the browser delivers its events
        // only once this code has returned to it.
        emscripten_websocket_set_onopen_callback(socket, this, OnOpen);
        emscripten_websocket_set_onmessage_callback(socket, this, OnMessage);
        emscripten_websocket_set_onerror_callback(socket, this, OnError);
        emscripten_websocket_set_onclose_callback(socket, this, OnClose);
    }

    void SendText(std::string text) override { Send(false, std::move(text)); }
    void SendBinary(std::string bytes) override { Send(true, std::move(bytes)); }

    // On an open socket the state stays Open until the browser's close event, so messages arriving
    // meanwhile are still queued.
    void Close(uint16_t code, const std::string& reason) override {
        if (current == State::Closed) return;
        if (current == State::Open) {
            emscripten_websocket_close(socket, code, reason.c_str());
            return;  // the browser's close event reports the end
        }
        if (socket > 0) emscripten_websocket_close(socket, 1000, "");
        // Finishing at once keeps the caller's reason; the browser's later close event finds the
        // state Closed and adds nothing.
        Finish(0, reason.empty() ? "closed before it opened" : reason);
    }

    void Poll(std::vector<SocketEvent>& out) override {
        for (auto& e : events) out.push_back(std::move(e));
        events.clear();
    }

    State state() const override { return current; }

private:
    // Data sent while connecting waits for OnOpen; before Open or after the end it is dropped
    // silently.
    void Send(bool binary, std::string data) {
        if (current == State::Closed || current == State::Idle) return;
        if (current == State::Connecting) {
            waiting.emplace_back(binary, std::move(data));
            return;
        }
        Write(binary, data);
    }

    // Binary goes by its length, text as a zero-terminated string, so zero bytes survive only in
    // binary.
    void Write(bool binary, std::string& data) {
        if (binary)
            emscripten_websocket_send_binary(socket, data.data(), static_cast<uint32_t>(data.size()));
        else
            emscripten_websocket_send_utf8_text(socket, data.c_str());
    }

    void Finish(uint16_t code, std::string reason) {
        if (current == State::Closed) return;
        current = State::Closed;
        waiting.clear();
        events.push_back({SocketEvent::Kind::Closed, std::move(reason), code});
    }

    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* user) {
        auto* self = static_cast<BrowserWebSocket*>(user);
        if (self->current != State::Connecting) return EM_TRUE;
        self->current = State::Open;
        self->events.push_back({SocketEvent::Kind::Opened, {}, 0});
        // Written in the order they were sent, before any later Send can reach the socket.
        for (auto& [binary, data] : self->waiting) self->Write(binary, data);
        self->waiting.clear();
        return EM_TRUE;
    }

    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
        auto* self = static_cast<BrowserWebSocket*>(user);
        if (self->current != State::Open) return EM_TRUE;
        SocketEvent event;
        event.kind = e->isText ? SocketEvent::Kind::Text : SocketEvent::Kind::Binary;
        // A text message arrives with its terminating zero counted.
        uint32_t size = e->numBytes;
        // "hi" arrives as 3 bytes and is stored as 2; a binary message keeps a final zero.
        if (e->isText && size > 0 && e->data[size - 1] == 0) --size;
        event.data.assign(reinterpret_cast<const char*>(e->data), size);
        self->events.push_back(std::move(event));
        return EM_TRUE;
    }

    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* user) {
        // The browser tells nothing of the cause; the close event that follows ends the socket.
        static_cast<BrowserWebSocket*>(user)->sawError = true;
        return EM_TRUE;
    }

    // A failed connection with code 1006 and no reason, while still Connecting, becomes code 0 and
    // "cannot connect to the play server". A clean close without a reason or an earlier error
    // keeps its empty text.
    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
        auto* self = static_cast<BrowserWebSocket*>(user);
        std::string reason = e->reason;
        if (reason.empty() && (self->sawError || !e->wasClean))
            reason =
                self->current == State::Connecting ? "cannot connect to the play server" : "the connection was lost";
        // 1005 and 1006 are the browser's own words for "no close frame".
        const uint16_t code = e->code == 1005 || e->code == 1006 ? 0 : e->code;
        self->Finish(code, std::move(reason));
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    State current = State::Idle;
    bool sawError = false;
    // The flag is true for binary, false for text.
    std::deque<std::pair<bool, std::string>> waiting;
    std::vector<SocketEvent> events;
};

}  // namespace

std::unique_ptr<WebSocketClient> MakeWebSocketClient() { return std::make_unique<BrowserWebSocket>(); }

}  // namespace iv::net
