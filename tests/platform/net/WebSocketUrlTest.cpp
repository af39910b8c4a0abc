// The play server's address as typed: what is taken, what it means, and the line a bad one gets.
#include <gtest/gtest.h>

#include "platform/net/Backoff.h"
#include "platform/net/WebSocketUrl.h"

namespace iv::net {
namespace {

// Tables of addresses go through ParseWebSocketUrl: accepted ones are compared part by part and
// written out again, refused ones must give an error containing a telling phrase. The last test
// follows the expected upper bound of a reconnect wait beside two Backoff objects and checks that
// a reset brings it back to the start.
struct Good {
    const char* text;
    bool secure;
    const char* host;
    uint16_t port;
    const char* target;
};

TEST(WebSocketUrl, TakesWsAndWssAddresses) {
    // A missing port becomes 80 for ws and 443 for wss, and a missing path becomes "/", even
    // before a query: "?q" gives "/?q". The scheme may be in capitals, the host keeps its case,
    // and an IPv6 host loses its brackets.
    for (const Good& g : {
             Good{"ws://127.0.0.1:8080/", false, "127.0.0.1", 8080, "/"},
             Good{"  wss://play.example.org  ", true, "play.example.org", 443, "/"},
             Good{"ws://localhost", false, "localhost", 80, "/"},
             Good{"WS://Host-1.lan:9/play?room=2", false, "Host-1.lan", 9, "/play?room=2"},
             Good{"ws://[::1]:7000/x", false, "::1", 7000, "/x"},
             Good{"wss://h:65535?q", true, "h", 65535, "/?q"},
         }) {
        std::string error;
        const auto url = ParseWebSocketUrl(g.text, error);
        ASSERT_TRUE(url) << g.text << ": " << error;
        EXPECT_EQ(url->secure, g.secure) << g.text;
        EXPECT_EQ(url->host, g.host) << g.text;
        EXPECT_EQ(url->port, g.port) << g.text;
        EXPECT_EQ(url->target, g.target) << g.text;
        // Written out again, it reads back the same.
        const auto again = ParseWebSocketUrl(url->Text(), error);
        ASSERT_TRUE(again) << url->Text();
        EXPECT_EQ(again->Text(), url->Text());
    }
}

TEST(WebSocketUrl, RefusesWhatIsNoWebSocketAddressWithAReason) {
    struct Bad {
        const char* text;
        const char* says;
    };
    // Ports 0 and 65536 lie just outside the accepted range of 1 to 65535. Spaces around an
    // address are tolerated, but a trailing newline is refused as a control character.
    for (const Bad& b : {
             Bad{"", "no play server"},
             Bad{"   ", "no play server"},
             Bad{"http://127.0.0.1/", "ws:// or wss://"},
             Bad{"127.0.0.1:8080", "ws:// or wss://"},
             Bad{"ws://", "no host"},
             Bad{"ws://:80/", "no host"},
             Bad{"ws://host:/", "no port"},
             Bad{"ws://host:0/", "port"},
             Bad{"ws://host:65536/", "port"},
             Bad{"ws://host:12ab/", "port"},
             Bad{"ws://user:pw@host/", "user name"},
             Bad{"ws://ho st/", "spaces"},
             Bad{"ws://host/\n", "control"},
             Bad{"ws://host/#frag", "fragment"},
             Bad{"ws://ho;st/", "host"},
             Bad{"ws://[::1/", "unclosed"},
             Bad{"ws://[zz]/", "IPv6"},
         }) {
        std::string error;
        EXPECT_FALSE(ParseWebSocketUrl(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.text << " -> " << error;
    }
}

TEST(Backoff, DoublesFromHalfASecondToFifteenWithJitterAndStartsAgainAfterASuccess) {
    Backoff a(1), b(2);
    double step = Backoff::kFirstSeconds;
    bool differ = false;
    // The bound runs 0.5, 1, 2, 4, 8, then 15 instead of 16, so twelve rounds also cover repeated
    // waits at the cap. Each wait may fall anywhere from half the bound up to the bound.
    for (int i = 0; i < 12; ++i) {
        const double wa = a.Next(), wb = b.Next();
        EXPECT_GE(wa, step / 2) << i;
        EXPECT_LE(wa, step) << i;
        differ |= wa != wb;
        step = std::min(step * 2, Backoff::kMostSeconds);
    }
    EXPECT_TRUE(differ);  // two clients dropped together come back apart
    EXPECT_EQ(a.Failures(), 12);
    a.Reset();
    // Without the reset the next wait would be at least 7.5 seconds, half the cap, so this cannot
    // pass by a lucky draw.
    EXPECT_LE(a.Next(), Backoff::kFirstSeconds);
}

}  // namespace
}  // namespace iv::net
