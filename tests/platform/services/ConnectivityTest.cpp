// The connectivity check: a real ICMP echo to the loopback address, and none without an address.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServicesRig.h"
#include "platform/services/IcmpConnectivity.h"
#include "platform/services/IcmpEcho.h"

namespace iv::test {

namespace {
// Frames with real waits in between, until done or the time is up.
bool RunUntilDone(ServicesRig& rig, const PingRequest& ping, double realSeconds) {
    // A steady clock, so that a change of the system time cannot shorten or stretch the limit.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!ping.isDone && std::chrono::steady_clock::now() < end) {
        // The echo needs real time to come back, while its result is only seen through a frame;
        // the loop therefore does both.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rig.Frame();
    }
    return ping.isDone;
}
}  // namespace

TEST(IcmpConnectivityCheck, PingToLoopbackCompletesOnTheMainThreadWithARoundTrip) {
    ServicesRig rig;
    FakeServices::Install(rig.engine);
    IcmpConnectivity connectivity(rig.services().queue(), "127.0.0.1");
    auto ping = connectivity.StartPing();
    // Started while the first is still open: each request has to get its own answer.
    auto second = connectivity.StartPing();
    EXPECT_FALSE(ping->isDone);  // the result never comes inside the call
    ASSERT_TRUE(RunUntilDone(rig, *ping, 3)) << "ping to 127.0.0.1 never completed";
    ASSERT_TRUE(RunUntilDone(rig, *second, 3));
    // Completion alone does not show that a reply came; a positive time below the timeout does.
    EXPECT_GT(ping->timeMs, 0) << "no echo reply from 127.0.0.1 (is ICMP allowed here?)";
    EXPECT_LT(ping->timeMs, IcmpConnectivity::kTimeoutMs);
    EXPECT_GT(second->timeMs, 0);
}

TEST(IcmpConnectivityCheck, NoAddressMeansTheCheckNeverCompletes) {
    ServicesRig rig;
    FakeServices::Install(rig.engine);
    // A host name counts as no address, since only dotted numbers are parsed and no name is looked
    // up.
    for (const char* host : {"", "localhost"}) {
        IcmpConnectivity connectivity(rig.services().queue(), host);
        auto ping = connectivity.StartPing();
        rig.Seconds(5);
        EXPECT_FALSE(ping->isDone) << host;
    }
}

TEST(IcmpConnectivityCheck, OnlyDottedIpv4AddressesAreAccepted) {
    unsigned int a = 0;
    EXPECT_TRUE(IcmpEcho::ParseAddress("127.0.0.1", a));
    // Among these are an address with three parts, an IPv6 one, a valid one with text after it,
    // and one with a part above 255.
    for (const char* bad : {"", "localhost", "127.0.0", "::1", "127.0.0.1; rm -rf /", "300.1.1.1"})
        EXPECT_FALSE(IcmpEcho::ParseAddress(bad, a)) << bad;
}

TEST(FakeConnectivityCheck, AnswersOnlyWhenTheTestSays) {
    ServicesRig rig;
    auto fakes = FakeServices::Install(rig.engine);
    auto ping = fakes.connectivity->StartPing();
    rig.Frames(3);
    EXPECT_FALSE(ping->isDone);
    fakes.connectivity->CompleteAll(12);
    // CompleteAll does not finish the request inside the call; the next frame does, so code under
    // test meets the same order as with a real ping.
    EXPECT_FALSE(ping->isDone);
    rig.Frame();
    EXPECT_TRUE(ping->isDone);
    EXPECT_EQ(ping->timeMs, 12);
}

}  // namespace iv::test
