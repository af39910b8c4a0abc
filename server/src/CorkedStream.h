// A stream layer under a WebSocket that can hold its writes: while corked, whatever the
// WebSocket writes (its frames, made by Beast) is gathered in memory and handed to the socket in
// one write when Flush is called. A session with several messages queued for one client sends
// them in one system call instead of one each; on loopback or a real link every write is a
// packet's worth of kernel work, which is what limits how many players one core can relay.
#pragma once

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <string>
#include <utility>

namespace iv::server {

template <class Inner>
class CorkedStream {
public:
    using executor_type = typename Inner::executor_type;
    using next_layer_type = Inner;

    explicit CorkedStream(Inner&& inner) : inner(std::move(inner)) {}

    executor_type get_executor() noexcept { return inner.get_executor(); }
    Inner& next_layer() noexcept { return inner; }
    const Inner& next_layer() const noexcept { return inner; }

    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return inner.async_read_some(buffers, std::forward<Token>(token));
    }

    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(boost::beast::error_code, std::size_t)>(
            [this](auto handler, const Buffers& b) {
                if (!corked && !flushing) return inner.async_write_some(b, std::move(handler));
                // Held, also while a flush is on its way (two writes at once would mix their
                // bytes): taken whole at once, so the layer above never waits on a partial write.
                const size_t n = boost::asio::buffer_size(b);
                const size_t at = held.size();
                held.resize(at + n);
                boost::asio::buffer_copy(boost::asio::buffer(held.data() + at, n), b);
                auto ex = boost::asio::get_associated_executor(handler, inner.get_executor());
                boost::asio::post(ex,
                                  boost::beast::bind_front_handler(std::move(handler), boost::beast::error_code{}, n));
            },
            token, buffers);
    }

    template <class Buffers>
    size_t write_some(const Buffers& buffers, boost::beast::error_code& ec) {
        return inner.write_some(buffers, ec);
    }
    template <class Buffers>
    size_t read_some(const Buffers& buffers, boost::beast::error_code& ec) {
        return inner.read_some(buffers, ec);
    }

    bool Corked() const { return corked; }
    size_t Held() const { return held.size(); }
    void Cork() { corked = true; }
    // Uncorks and writes what was held, all of it, and whatever is held while that is on its way;
    // the handler gets the error, if any.
    template <class Handler>
    void AsyncFlush(Handler handler) {
        corked = false;
        flushing = true;
        FlushMore(std::move(handler));
    }

private:
    template <class Handler>
    void FlushMore(Handler handler) {
        if (held.empty()) {
            flushing = false;
            auto ex = boost::asio::get_associated_executor(handler, inner.get_executor());
            return boost::asio::post(ex,
                                     boost::beast::bind_front_handler(std::move(handler), boost::beast::error_code{}));
        }
        sending.swap(held);
        boost::asio::async_write(inner, boost::asio::buffer(sending),
                                 [this, handler = std::move(handler)](boost::beast::error_code ec, size_t) mutable {
                                     sending.clear();
                                     if (!ec) return FlushMore(std::move(handler));
                                     flushing = false;
                                     handler(ec);
                                 });
    }

    Inner inner;
    bool corked = false, flushing = false;
    std::string held, sending;
};

// The WebSocket's closing handshake ends on the socket underneath.
template <class Inner>
void teardown(boost::beast::role_type role, CorkedStream<Inner>& s, boost::beast::error_code& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, s.next_layer(), ec);
}

template <class Inner, class Handler>
void async_teardown(boost::beast::role_type role, CorkedStream<Inner>& s, Handler&& handler) {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, s.next_layer(), std::forward<Handler>(handler));
}

}  // namespace iv::server
