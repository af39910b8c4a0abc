// The desktop's WebSocket client: Boost.Beast on an io thread of the client's own. The game's
// thread only posts work to it and swaps the events out under a lock, so a slow name lookup or a
// server that never answers costs the frame nothing.
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/WebSocketClient.h"
#include "platform/net/WebSocketUrl.h"

namespace iv::net {
namespace {

// The file name can be set on one thread while another opens a connection, so reads and writes
// both take this lock.
std::mutex trustLock;
std::string trustedFile;  // guarded by trustLock

std::string TrustedFile() {
    // Returns a copy made under the lock, so the caller can use it after the lock is gone.
    std::lock_guard<std::mutex> hold(trustLock);
    return trustedFile;
}

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// What the io thread hands the game's thread.
struct Inbox {
    // Guards both events and state: the io thread pushes while the game's thread polls.
    std::mutex lock;
    std::vector<SocketEvent> events;
    WebSocketClient::State state = WebSocketClient::State::Idle;

    // State and event change under one lock, so state() can already say Open or Closed before Poll
    // has handed out the matching event.
    void Push(SocketEvent e) {
        std::lock_guard<std::mutex> hold(lock);
        if (state == WebSocketClient::State::Closed) return;  // one Closed, nothing after it
        if (e.kind == SocketEvent::Kind::Opened) state = WebSocketClient::State::Open;
        if (e.kind == SocketEvent::Kind::Closed) state = WebSocketClient::State::Closed;
        events.push_back(std::move(e));
    }
};

// Hides which stream type a Session was built on, so the client holds plain and TLS connections
// through one pointer.
class Link {
public:
    virtual ~Link() = default;
    virtual void Start() = 0;
    virtual void Send(bool binary, std::string data) = 0;
    virtual void Close(uint16_t code, std::string reason) = 0;
};

// One connection over a plain or a TLS stream; lives on the io thread only.
template <class Stream>
class Session : public Link, public std::enable_shared_from_this<Session<Stream>> {
public:
    // The trailing arguments build the stream: the io context alone for a plain one, the io
    // context and the TLS context for a secure one.
    template <class... Args>
    Session(asio::io_context& io, Inbox& inbox, WebSocketUrl url, Args&&... args)
        : resolver(io), ws(std::forward<Args>(args)...), inbox(inbox), url(std::move(url)) {}

    void Start() override {
        // Each handler holds a shared_ptr to the session, which keeps it alive until that handler
        // has run. The steps chain from here: Resolved, Connected, the TLS handshake if there is
        // one, Upgrade, then the read loop.
        resolver.async_resolve(url.host, std::to_string(url.port),
                               [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                                   self->Resolved(ec, std::move(r));
                               });
    }

    void Send(bool binary, std::string data) override {
        if (done) return;
        outgoing.emplace_back(binary, std::move(data));
        // Beast allows one async_write at a time, so a message sent during a write only joins the
        // queue and WriteNext picks it up. Before the connection opens it waits there as well.
        if (open && !writing) WriteNext();
    }

    void Close(uint16_t code, std::string reason) override {
        if (done) return;
        if (!open) {
            // Finish comes first: it sets done, so the handlers that the close and the cancel
            // below wake up return without reporting an error of their own.
            Finish(0, reason.empty() ? "closed before it opened" : reason);
            beast::get_lowest_layer(ws).close();
            resolver.cancel();
            return;
        }
        closeCode = code;
        closeReason = std::move(reason);
        closing = true;
        // With a write under way the close waits. WriteNext starts it once the queue is empty, so
        // messages sent before Close still go out first.
        if (!writing) StartClose();
    }

private:
    void Resolved(beast::error_code ec, tcp::resolver::results_type results) {
        if (done) return;
        if (ec) return Finish(0, "cannot find " + url.host + ": " + ec.message());
        // This deadline covers the connect and the TLS handshake after it, as it stays in force
        // until Upgrade lifts it. The name lookup has already finished by now.
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(ws).async_connect(
            results,
            [self = this->shared_from_this()](beast::error_code e, const tcp::endpoint&) { self->Connected(e); });
    }

    void Connected(beast::error_code ec) {
        if (done) return;
        if (ec) return Finish(0, "cannot connect to " + url.Text() + ": " + ec.message());
        // A plain stream has no TLS layer to set up, so this branch must be dropped at compile
        // time for it.
        if constexpr (std::is_same_v<Stream, websocket::stream<ssl::stream<beast::tcp_stream>>>) {
            auto& tls = ws.next_layer();
            // The name the certificate must carry, and the one the server picks it by.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), url.host.c_str()))
                return Finish(0, "cannot set the TLS server name");
            // Which check refused the certificate, said plainly: the handshake's own error only says
            // "certificate verify failed". The stream lives in the session, so `this` outlives it.
            tls.set_verify_callback([this, hostOk = ssl::host_name_verification(url.host)](
                                        bool preverified, ssl::verify_context& ctx) mutable {
                // OpenSSL has already judged the chain at this point. The first problem is kept,
                // so a later refusal does not replace it.
                if (!preverified) {
                    if (certificateProblem.empty())
                        certificateProblem =
                            "the server's certificate is not trusted (" +
                            std::string(X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.native_handle()))) +
                            ")";
                    return false;
                }
                // The host name is compared with the server's own certificate only; for the
                // authorities above it this check passes.
                if (hostOk(preverified, ctx)) return true;
                certificateProblem = "the server's certificate is not for " + url.host;
                return false;
            });
            tls.async_handshake(ssl::stream_base::client, [self = this->shared_from_this()](beast::error_code e) {
                if (self->done) return;
                if (e && !self->certificateProblem.empty()) return self->Finish(0, self->certificateProblem);
                if (e) return self->Finish(0, "the TLS handshake failed: " + e.message());
                self->Upgrade();
            });
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        // The WebSocket stream runs its own timers from here on. The TCP stream's deadline has to
        // go, or it would cut a healthy connection ten seconds after the connect began.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        ws.set_option(timeouts);
        // 4 << 20 is 4194304 bytes, 4 MiB. A longer message fails the read, which ends the
        // connection.
        ws.read_message_max(4u << 20);
        // A colon in the host means an IPv6 address, which needs brackets to stand apart from the
        // port: "::1" with port 8080 becomes "[::1]:8080".
        std::string hostHeader = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
        hostHeader += ":" + std::to_string(url.port);
        ws.async_handshake(hostHeader, url.target, [self = this->shared_from_this()](beast::error_code e) {
            if (self->done) return;
            if (e) return self->Finish(0, "the WebSocket handshake failed: " + e.message());
            self->open = true;
            // Pushed before the first read starts, so Opened comes ahead of any message.
            self->inbox.Push({SocketEvent::Kind::Opened, {}, 0});
            self->Read();
            if (self->closing)
                self->StartClose();
            else if (!self->outgoing.empty())
                self->WriteNext();
        });
    }

    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (self->done) return;
            if (ec) {
                const auto& why = self->ws.reason();
                // The server closed with a close frame, so its code and reason are passed on. Any
                // other error has no frame and reports code 0.
                if (ec == websocket::error::closed)
                    return self->Finish(static_cast<uint16_t>(why.code), std::string(why.reason.c_str()));
                return self->Finish(0, "the connection was lost: " + ec.message());
            }
            SocketEvent e;
            e.kind = self->ws.got_text() ? SocketEvent::Kind::Text : SocketEvent::Kind::Binary;
            e.data = beast::buffers_to_string(self->buffer.data());
            // async_read appends to the buffer, so without this the next message would begin with
            // the bytes of this one.
            self->buffer.consume(self->buffer.size());
            self->inbox.Push(std::move(e));
            // Starts the next read only after this message is queued, which keeps one read pending
            // at a time and the messages in order.
            self->Read();
        });
    }

    void WriteNext() {
        if (outgoing.empty() || done) {
            if (closing && !done) StartClose();
            return;
        }
        writing = true;
        // Text or binary is a setting of the stream, so it is set again for each message.
        ws.binary(outgoing.front().first);
        // The buffer only points at the string, so the message stays at the front of the queue
        // until the write completes. Adding to the back of a deque does not move it.
        ws.async_write(asio::buffer(outgoing.front().second),
                       [self = this->shared_from_this()](beast::error_code ec, size_t) {
                           self->writing = false;
                           if (self->done) return;
                           if (ec) return self->Finish(0, "the connection was lost: " + ec.message());
                           self->outgoing.pop_front();
                           self->WriteNext();
                       });
    }

    void StartClose() {
        // Both Close and the end of the write queue can lead here, but the closing handshake may
        // start only once.
        if (closeStarted || done) return;
        closeStarted = true;
        ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode), closeReason),
                       [self = this->shared_from_this()](beast::error_code) {
                           // The read loop sees the server's close frame and reports it; without
                           // one (the server went), report our own.
                           if (!self->done) self->Finish(self->closeCode, self->closeReason);
                       });
    }

    // Every ending comes through here and the first one wins. The read loop and the close handler
    // may both report the same end, and the second call does nothing.
    void Finish(uint16_t code, std::string reason) {
        if (done) return;
        done = true;
        outgoing.clear();
        inbox.Push({SocketEvent::Kind::Closed, std::move(reason), code});
    }

    tcp::resolver resolver;
    Stream ws;
    Inbox& inbox;
    WebSocketUrl url;
    beast::flat_buffer buffer;
    std::deque<std::pair<bool, std::string>> outgoing;
    bool open = false, writing = false, closing = false, closeStarted = false, done = false;
    uint16_t closeCode = 1000;
    std::string closeReason;
    std::string certificateProblem;  // set by the certificate's check when it refused
};

class AsioWebSocket final : public WebSocketClient {
public:
    // The work guard keeps io.run() from returning while nothing is pending, as before Open is
    // called.
    AsioWebSocket() : work(asio::make_work_guard(io)), thread([this] { io.run(); }) {}

    ~AsioWebSocket() override {
        // A connection still open is closed politely when there is a moment for it; the thread
        // does not wait for the server's answer.
        asio::post(io, [this] {
            if (link) link->Close(1001, "going away");
        });
        work.reset();
        // Posted after the close above, and one thread runs the handlers in order, so the close
        // gets its start before the loop stops.
        asio::post(io, [this] { io.stop(); });
        // The thread uses the members of this object, so it must end before they are destroyed.
        thread.join();
        link.reset();
    }

    void Open(const std::string& text) override {
        {
            std::lock_guard<std::mutex> hold(inbox.lock);
            // Only the first Open takes effect; a later one returns here, even after the
            // connection has closed.
            if (inbox.state != State::Idle) return;
            inbox.state = State::Connecting;
        }
        std::string error;
        auto url = ParseWebSocketUrl(text, error);
        if (!url) {
            // Runs on the caller's thread, which Push allows because it takes the lock itself.
            inbox.Push({SocketEvent::Kind::Closed, error, 0});
            return;
        }
        // The trusted file's name is read now, on the caller's thread, so a change made after Open
        // does not affect this connection.
        asio::post(io, [this, u = *url, trusted = TrustedFile()]() mutable {
            if (u.secure) {
                tls.emplace(ssl::context::tls_client);
                tls->set_default_verify_paths();
                if (!trusted.empty()) {
                    beast::error_code ec;
                    tls->load_verify_file(trusted, ec);
                    if (ec) {
                        inbox.Push({SocketEvent::Kind::Closed,
                                    "cannot read the trusted certificates " + trusted + ": " + ec.message(), 0});
                        // No link was made, so later sends and closes find it null and do nothing.
                        return;
                    }
                }
                // Without this an OpenSSL client goes on with the handshake even when the
                // certificate fails its check.
                tls->set_verify_mode(ssl::verify_peer);
                // Leaves TLS 1.2 and newer.
                tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                                 ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
                using S = websocket::stream<ssl::stream<beast::tcp_stream>>;
                // The first io is for the resolver; the second, with the context, goes to the
                // stream.
                link = std::make_shared<Session<S>>(io, inbox, u, io, *tls);
            } else {
                using S = websocket::stream<beast::tcp_stream>;
                link = std::make_shared<Session<S>>(io, inbox, u, io);
            }
            // Start calls shared_from_this, which works only once a shared_ptr owns the session.
            link->Start();
        });
    }

    void SendText(std::string text) override { Send(false, std::move(text)); }
    void SendBinary(std::string bytes) override { Send(true, std::move(bytes)); }

    void Close(uint16_t code, const std::string& reason) override {
        // Posted like the sends, so a Close made after a send also reaches the link after it.
        asio::post(io, [this, code, reason] {
            if (link) link->Close(code, reason);
        });
    }

    void Poll(std::vector<SocketEvent>& out) override {
        std::lock_guard<std::mutex> hold(inbox.lock);
        // Adds to the end of out and leaves what the caller already had there.
        for (auto& e : inbox.events) out.push_back(std::move(e));
        inbox.events.clear();
    }

    State state() const override {
        std::lock_guard<std::mutex> hold(inbox.lock);
        return inbox.state;
    }

private:
    void Send(bool binary, std::string data) {
        // Open posts its work first, so a send made right after it finds the link in place. Before
        // any Open there is no link and the message is dropped.
        asio::post(io, [this, binary, d = std::move(data)]() mutable {
            if (link) link->Send(binary, std::move(d));
        });
    }

    // The 1 tells Asio that a single thread will run this context.
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work;
    // Mutable so that state(), which is const, can take the lock.
    mutable Inbox inbox;
    std::optional<ssl::context> tls;
    std::shared_ptr<Link> link;  // touched on the io thread only (and after it stopped)
    // Declared last because it starts running in the constructor, when the members above must
    // already exist.
    std::thread thread;
};

}  // namespace

std::unique_ptr<WebSocketClient> MakeWebSocketClient() { return std::make_unique<AsioWebSocket>(); }

void TrustCertificatesFrom(const std::string& pemFile) {
    std::lock_guard<std::mutex> hold(trustLock);
    trustedFile = pemFile;
}

}  // namespace iv::net
