// The corked layer under the server's WebSockets: held frames reach the socket only on a flush,
// in order, whole; and bytes written while a flush is on its way never mix into it.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <functional>
#include <string>
#include <vector>

#include "CorkedStream.h"

namespace iv::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct SocketPair {
    asio::io_context io;
    tcp::socket a{io}, b{io};
    SocketPair() {
        tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        a.connect(acceptor.local_endpoint());
        acceptor.accept(b);
    }
};

TEST(CorkedStream, HeldFramesGoOutOnTheFlushInOrder) {
    SocketPair p;
    CorkedStream<tcp::socket> corked(std::move(p.a));
    corked.Cork();
    std::vector<std::string> parts = {"first ", "second ", std::string(4 << 20, 'x'), " last"};
    // One write after another, as the WebSocket above writes; each takes the whole part at once.
    size_t done = 0;
    std::function<void()> next = [&] {
        if (done == parts.size()) return;
        asio::async_write(corked, asio::buffer(parts[done]), [&](beast::error_code ec, size_t n) {
            ASSERT_FALSE(ec);
            EXPECT_EQ(n, parts[done].size());
            ++done;
            next();
        });
    };
    next();
    p.io.run();
    p.io.restart();
    EXPECT_EQ(done, parts.size());  // the writer above is not kept waiting
    EXPECT_EQ(p.b.available(), 0u) << "held bytes reached the socket before the flush";

    bool flushed = false;
    corked.AsyncFlush([&](beast::error_code ec) { flushed = !ec; });
    // A write while the flush is on its way is held behind it, never mixed into it.
    asio::async_write(corked, asio::buffer(std::string_view("after")), [](beast::error_code, size_t) {});
    // More than the kernel takes at once: the flush is still on its way while the peer reads.
    std::string all;
    for (const auto& part : parts) all += part;
    all += "after";
    std::string got(all.size(), '\0');
    asio::async_read(p.b, asio::buffer(got), [](beast::error_code ec, size_t) { ASSERT_FALSE(ec); });
    p.io.run();
    EXPECT_TRUE(flushed);
    EXPECT_FALSE(corked.Corked());
    EXPECT_EQ(corked.Held(), 0u);
    EXPECT_TRUE(got == all) << "the bytes arrived out of order";
}

TEST(CorkedStream, AWebSocketOverItSendsEveryHeldMessageWhole) {
    SocketPair p;
    websocket::stream<CorkedStream<tcp::socket>> server(std::move(p.b));
    websocket::stream<tcp::socket> client(std::move(p.a));
    server.async_accept([](beast::error_code ec) { ASSERT_FALSE(ec); });
    client.async_handshake("127.0.0.1", "/", [](beast::error_code ec) { ASSERT_FALSE(ec); });
    p.io.run();
    p.io.restart();

    server.next_layer().Cork();
    server.binary(true);
    const std::vector<std::string> messages = {"a", std::string(70000, 'b'), "c"};
    size_t i = 0;
    std::function<void()> next = [&] {
        if (i == messages.size()) return server.next_layer().AsyncFlush([](beast::error_code ec) { ASSERT_FALSE(ec); });
        server.async_write(asio::buffer(messages[i++]), [&](beast::error_code ec, size_t) {
            ASSERT_FALSE(ec);
            next();
        });
    };
    next();
    std::vector<std::string> got;
    beast::flat_buffer buffer;
    std::function<void()> read = [&] {
        client.async_read(buffer, [&](beast::error_code ec, size_t) {
            ASSERT_FALSE(ec);
            got.push_back(beast::buffers_to_string(buffer.cdata()));
            buffer.consume(buffer.size());
            if (got.size() < messages.size()) read();
        });
    };
    read();
    p.io.run();
    EXPECT_EQ(got, messages);
}

}  // namespace
}  // namespace iv::server
