// The load tool against a node in this process: a small run loses, doubles and reorders nothing;
// a run split over processes reports as one, its percentiles over every process's inputs.
#include <gtest/gtest.h>

#include <algorithm>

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

LoadReport Share(int held, uint64_t sent, uint64_t lost, std::vector<float> latency, std::string error = "") {
    LoadReport r;
    r.held = r.connected = held;
    r.matchesPlaying = held / 2;
    r.sent = sent;
    r.received = sent - lost;
    r.lost = lost;
    r.firstError = std::move(error);
    r.latencyMs = std::move(latency);
    return r;
}

TEST(LoadTool, ProcessSharesMergeIntoOneReport) {
    // Apart, neither share's p99 is the whole run's: 98 fast inputs in one, two slow ones in the other.
    std::vector<float> fast(98, 0.1f);
    const auto a = ReportFromBytes(ReportBytes(Share(6, 98, 0, fast)));
    const auto b = ReportFromBytes(ReportBytes(Share(4, 2, 1, {7.0f, 9.0f}, "match ended: x")));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->latencyMs, fast);
    EXPECT_FLOAT_EQ(b->max, 9.0f);
    EXPECT_EQ(b->firstError, "match ended: x");
    const LoadReport all = MergeReports({*a, *b});
    EXPECT_EQ(all.held, 10);
    EXPECT_EQ(all.matchesPlaying, 5);
    EXPECT_EQ(all.sent, 100u);
    EXPECT_EQ(all.lost, 1u);
    EXPECT_EQ(all.firstError, "match ended: x");
    EXPECT_FLOAT_EQ(all.p50, 0.1f);
    EXPECT_FLOAT_EQ(all.p99, 9.0f);  // the 99th of 100 sorted inputs
    EXPECT_FLOAT_EQ(all.max, 9.0f);
    EXPECT_TRUE(std::is_sorted(all.latencyMs.begin(), all.latencyMs.end()));

    // A share's bytes cut short, with a tail or out of order are refused, never half-read.
    const std::string bytes = ReportBytes(Share(2, 3, 0, {1.0f, 2.0f, 3.0f}));
    const std::string unsorted = ReportBytes(Share(2, 3, 0, {3.0f, 1.0f, 2.0f}));
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", std::string(), unsorted})
        EXPECT_FALSE(ReportFromBytes(bad)) << bad.size();
}

}  // namespace
}  // namespace iv::server::test
