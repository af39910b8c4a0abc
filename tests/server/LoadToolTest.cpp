// The load tool against a node in this process: a small run loses, doubles and reorders nothing.
#include <gtest/gtest.h>

#include "LoadPlayers.h"
#include "ServerTestSupport.h"

namespace iv::server::test {
namespace {

TEST(LoadTool, SmallRunLosesNothing) {
    Node node(QuickOptions(TempPath("load.db")));
    LoadOptions o;
    o.port = node.Port();
    o.players = 20;
    o.seconds = 1.5;
    o.threads = 2;
    o.setupSeconds = 20;
    const LoadReport r = RunLoad(o);
    EXPECT_EQ(r.matchesPlaying, 10) << r.Text();
    EXPECT_EQ(r.connected, 20);
    EXPECT_EQ(r.held, 20);
    EXPECT_EQ(r.sent, 20u * 90u) << r.Text();
    EXPECT_EQ(r.received, r.sent);
    EXPECT_EQ(r.lost, 0u);
    EXPECT_EQ(r.duplicated, 0u);
    EXPECT_EQ(r.reordered, 0u);
    EXPECT_EQ(r.matchEnds, 0u) << r.firstError;
    EXPECT_GT(r.max, 0.0);
}

}  // namespace
}  // namespace iv::server::test
