// The end of a level through the ad layer of the start-up scene: the interstitial holds the
// tally back until it is closed, and without one the tally comes a frame after the hand-off.
#include <gtest/gtest.h>

#include "ads/AdLog.h"
#include "ads/AdManager.h"
#include "ads/RemoteConfigManager.h"
#include "battle/ClassicGame.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "support/GameHarness.h"

namespace iv::test {

namespace {
struct Battle {
    GameHarness g{GameHarnessOptions::Level(1)};
    Battle() {
        AdLog::Of(g.t.engine()).echo = false;
        EXPECT_TRUE(g.BootIntoBattle());
        g.fakes.ads->CompleteInitialization();
        g.t.RunFrames(2);
    }
    ClassicGame& Controller() { return *g.t->Find("GameManager")->GetComponent<ClassicGame>(); }
    // Runs until the hand-off asks for an interstitial; the frame it asked in, or -1.
    int64_t RunToHandOff() {
        AdLog& log = AdLog::Of(g.t.engine());
        for (int i = 0; i < 60 * 5; ++i) {
            g.t.RunFrames(1);
            if (log.Has("CallShowFull")) return g.t->FrameCount();
        }
        return -1;
    }
};
}  // namespace

TEST(AdsInBattle, TheStartUpSceneHoldsBothAdModulesForTheWholeRun) {
    Battle b;
    ASSERT_TRUE(AdManager::Ins(b.g.t.engine()));
    ASSERT_TRUE(RemoteConfigManager::Ins(b.g.t.engine()));
    EXPECT_TRUE(AdManager::Ins(b.g.t.engine())->IsAdsInited);
    EXPECT_TRUE(AdManager::Ins(b.g.t.engine())->ShowFirstOpen)
        << "the run went straight to a battle, past the loading screen";
    EXPECT_EQ(b.g.t->ActiveScene(), "3_Game");
}

TEST(AdsInBattle, AWonLevelShowsTheInterstitialAndTheTallyFollowsItsClose) {
    Battle b;
    auto ad = b.g.fakes.ads->Fill<InterstitialAd>(AdKind::Interstitial);
    b.g.t.RunFrames(1);
    b.Controller().Win();
    ASSERT_NE(b.RunToHandOff(), -1);
    EXPECT_EQ(b.g.fakes.ads->Showing(), ad);
    b.g.t.RunSeconds(5);
    EXPECT_EQ(b.g.t->ActiveScene(), "3_Game") << "the tally waits for the player to close the ad";
    ad->RaiseClosed();
    b.g.t.RunFrames(2);
    EXPECT_EQ(b.g.t->ActiveScene(), "4_Score");
    EXPECT_EQ(StoreSystem::Of(b.g.t.engine())->GetInt("NumInterShowed"), 1);
}

TEST(AdsInBattle, WithoutAnInterstitialTheTallyComesOneFrameAfterTheHandOff) {
    Battle b;
    for (int i = 0; i < 4; ++i) {
        b.g.fakes.ads->FailLoad(AdKind::Interstitial, AdError{3, "No fill."});
        b.g.t.RunFrames(1);
    }
    ASSERT_EQ(b.g.fakes.ads->PendingLoadCount(AdKind::Interstitial), 0u);
    b.Controller().Win();
    const int64_t asked = b.RunToHandOff();
    ASSERT_NE(asked, -1);
    EXPECT_EQ(b.g.t->ActiveScene(), "3_Game");
    b.g.t.RunFrames(1);
    EXPECT_EQ(b.g.t->ActiveScene(), "4_Score");
    EXPECT_EQ(b.g.t->SceneLoadedFrame(), asked + 1);
}

}  // namespace iv::test
