// The three full-screen kinds retry a failed load at once, three times, and then give up for
// the run; a load that succeeds starts the count again.
#include <gtest/gtest.h>

#include "AdRig.h"

namespace iv::test {

TEST(AdLoadRetries, FourFailuresInARowAndNoMoreRequests) {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
        SCOPED_TRACE(AdKindName(kind));
        AdRig rig;
        AdsSetting s = AdRig::Network();
        s.IsUseAppOpenAd = true;
        rig.Started(s);
        ASSERT_EQ(rig.ads().LoadCount(kind), 1u);
        rig.FailLoads(kind, 2);
        rig.ads().AnswerLoadEmpty(kind);  // neither an ad nor an error counts as a failure too
        rig.Frames(1);
        rig.FailLoads(kind, 1);
        EXPECT_EQ(rig.ads().LoadCount(kind), 4u) << "the first request and three retries";
        EXPECT_EQ(rig.ads().PendingLoadCount(kind), 0u);
        rig.t.RunSeconds(60);
        EXPECT_EQ(rig.ads().LoadCount(kind), 4u) << "nothing more in this run";
    }
}

TEST(AdLoadRetries, ALoadThatSucceedsStartsTheCountAgain) {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
        SCOPED_TRACE(AdKindName(kind));
        AdRig rig;
        AdsSetting s = AdRig::Network();
        s.IsUseAppOpenAd = true;
        s.TimeBetweenRefocusShow = 0;
        AdManager& ads = rig.Started(s);
        rig.FailLoads(kind, 3);
        auto ad = rig.ads().FillLoad(kind);
        rig.Frames(1);
        ASSERT_TRUE(ad);
        // Show and close it, which asks for the next one.
        if (kind == AdKind::Interstitial) ads.ShowFull([] {});
        if (kind == AdKind::Rewarded) ads.ShowRewardedVideo([](bool) {});
        if (kind == AdKind::AppOpen) ads.ShowAppOpen("app_unpause", nullptr);
        ASSERT_EQ(rig.ads().Showing(), ad);
        ad->RaiseClosed();
        rig.Frames(1);
        rig.FailLoads(kind, 4);
        EXPECT_EQ(rig.ads().LoadCount(kind), 4u + 4u);
        EXPECT_EQ(rig.ads().PendingLoadCount(kind), 0u);
    }
}

}  // namespace iv::test
