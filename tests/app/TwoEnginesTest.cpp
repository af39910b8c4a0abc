// Two engines in one process share nothing the game decides with: two bot battles of different
// seeds played a frame of each in turn end exactly as each ends alone, state hash included.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/TempDir.h"

namespace iv::test {

namespace {
app::Options Battle(int level, uint64_t seed, const TempDir& dir) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = level;
    options.seed = seed;
    options.dataDir = dir.Path();
    options.seconds = 100;
    return options;
}

// The report without the key that depends on the machine.
nlohmann::ordered_json Alone(const app::Options& options) { return app::PlayHeadless(options); }
}  // namespace

TEST(TwoEngines, InterleavedBattlesEndAsEachEndsAlone) {
    TempDir aloneA, aloneB, togetherA, togetherB;
    const nlohmann::ordered_json expectedA = Alone(Battle(1, 2, aloneA));
    const nlohmann::ordered_json expectedB = Alone(Battle(2, 5, aloneB));
    ASSERT_FALSE(expectedA.is_null());
    ASSERT_FALSE(expectedB.is_null());
    ASSERT_NE(expectedA["state_hash"], expectedB["state_hash"]);

    app::HeadlessRun a(Battle(1, 2, togetherA));
    app::HeadlessRun b(Battle(2, 5, togetherB));
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    while (!a.Done() || !b.Done()) {
        if (!a.Done()) a.Frame();
        if (!b.Done()) b.Frame();
    }
    EXPECT_EQ(a.Report(), expectedA);
    EXPECT_EQ(b.Report(), expectedB);
    EXPECT_GT(expectedA["kills"][0].get<int>() + expectedB["kills"][0].get<int>(), 0) << "the bots fought";
}

}  // namespace iv::test
