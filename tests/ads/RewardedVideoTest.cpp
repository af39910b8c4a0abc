// Rewarded videos: the result of each way a video can end, delivered once, and the click cap.
#include <gtest/gtest.h>

#include "AdRig.h"

namespace iv::test {

namespace {
// Checks which answer a rewarded video gives its caller and when it gives it. Results keeps the
// answers in a list, so no answer, a refusal and a repeated answer can be told apart, which a
// single flag could not do. A test fills a video, requests it with a callback, raises the reward,
// close or failure, and steps frames: one brings the event to the manager and the next delivers
// the answer. The callback refers to its Results object, which has to stay alive until then.
struct Results {
    std::vector<bool> got;
    std::function<void(bool)> Callback() {
        return [this](bool r) { got.push_back(r); };
    }
};
}  // namespace

// The fourth round is there for the cap: the stored count goes 1, 2, 3 and stays at 3, while the
// video still shows and earns. No clicks are raised, so the click cap does not interfere, and the
// rounds follow within a few frames because the time gate of the interstitials does not hold
// videos back.
TEST(RewardedVideo, AVideoWatchedToTheEndEarnsOnceAndTheCountStopsAtThree) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    for (int watched = 1; watched <= 4; ++watched) {
        SCOPED_TRACE(watched);
        auto video = rig.FillReward();
        ASSERT_TRUE(video);
        EXPECT_TRUE(ads.IsRewardVideoAvailable());
        Results r;
        ads.ShowRewardedVideo(r.Callback());
        ASSERT_EQ(rig.ads().Showing(), video);
        EXPECT_TRUE(ads.IsAdsLeaveApp());
        EXPECT_TRUE(r.got.empty());
        video->RaiseUserEarnedReward(Reward{});
        rig.Frames(1);  // the reward arrives
        EXPECT_TRUE(r.got.empty());
        rig.Frames(1);
        EXPECT_EQ(r.got, std::vector<bool>{true});
        // The close comes after the answer was delivered. It must not send a false after the true,
        // but it is still needed, as it triggers the next load.
        video->RaiseClosed();
        rig.Frames(3);
        EXPECT_EQ(r.got, std::vector<bool>{true}) << "the close after the reward adds nothing";
        EXPECT_EQ(rig.ads().PendingLoadCount(AdKind::Rewarded), 1u) << "the next video is asked for at the close";
        EXPECT_EQ(rig.store().GetInt("NumRewardShowed"), std::min(watched, 3));
    }
}

// The close settles the result as false and the delivery is due in the next frame. The reward is
// raised just before that frame runs, the tightest moment for it to change the answer, and the
// result still stays false.
TEST(RewardedVideo, AnEarlyCloseGivesNothingEvenWhenTheRewardIsReportedAfterIt) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    auto video = rig.FillReward();
    Results r;
    ads.ShowRewardedVideo(r.Callback());
    video->RaiseClosed();
    rig.Frames(1);  // the close arrives
    EXPECT_TRUE(r.got.empty());
    video->RaiseUserEarnedReward(Reward{});  // some networks confirm only after the close
    rig.Frames(1);
    EXPECT_EQ(r.got, std::vector<bool>{false});
    rig.Frames(5);
    EXPECT_EQ(r.got, std::vector<bool>{false}) << "the late reward finds nobody waiting";
}

TEST(RewardedVideo, EveryRequestIsAnsweredOnce) {
    {
        SCOPED_TRACE("nothing loaded: no, inside the call");
        AdRig rig;
        AdManager& ads = rig.Started(AdRig::Network());
        Results r;
        ads.ShowRewardedVideo(r.Callback());
        // No frame has run yet: without a video the refusal comes inside the call, unlike an
        // interstitial request, which is answered a frame later. A caller must be ready for its
        // callback to run before ShowRewardedVideo returns.
        EXPECT_EQ(r.got, std::vector<bool>{false});
        rig.Frames(5);
        EXPECT_EQ(r.got.size(), 1u);
    }
    {
        SCOPED_TRACE("a failure to open: no, one frame later, and a new video");
        AdRig rig;
        AdManager& ads = rig.Started(AdRig::Network());
        auto video = rig.FillReward();
        Results r;
        ads.ShowRewardedVideo(r.Callback());
        video->RaiseFailedToOpen(AdError{4, "Another full-screen ad is showing."});
        // This frame brings the failure and asks for a new video; the refusal itself follows in
        // the next one.
        rig.Frames(1);
        EXPECT_TRUE(r.got.empty());
        EXPECT_EQ(rig.ads().PendingLoadCount(AdKind::Rewarded), 1u);
        rig.Frames(1);
        EXPECT_EQ(r.got, std::vector<bool>{false});
        rig.Frames(5);
        EXPECT_EQ(r.got.size(), 1u);
        EXPECT_TRUE(rig.log().Has("Rewarded ad failed to display " +
                                  AdError{4, "Another full-screen ad is showing."}.ToString()));
    }
    {
        SCOPED_TRACE("a second request while the first video earns its reward");
        AdRig rig;
        AdManager& ads = rig.Started(AdRig::Network());
        auto video = rig.FillReward();
        Results first, second;
        ads.ShowRewardedVideo(first.Callback());
        // The reward arrives and a true is scheduled for the first caller, but the second request
        // comes before the delivery. It replaces the waiting callback and is refused at once, so
        // the scheduled true reaches neither of them.
        video->RaiseUserEarnedReward(Reward{});
        rig.Frames(1);  // the reward is on its way to the waiting callback
        ads.ShowRewardedVideo(second.Callback());
        EXPECT_EQ(second.got, std::vector<bool>{false}) << "the video on screen cannot show again";
        rig.Frames(5);
        EXPECT_EQ(second.got, std::vector<bool>{false}) << "the first video's reward is not this request's";
        EXPECT_TRUE(first.got.empty()) << "replaced before its delivery";
    }
}

// Each click is raised before the close that would ask for another video. One load at start-up and
// one after each of the first two closes make 3, and the third close finds three clicks and asks
// for nothing.
TEST(RewardedVideo, AfterTheThirdClickNoneIsLoaded) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    for (int clicked = 1; clicked <= 3; ++clicked) {
        auto video = rig.FillReward();
        ASSERT_TRUE(video) << clicked;
        ads.ShowRewardedVideo([](bool) {});
        video->RaiseClicked();
        video->RaiseClosed();
        rig.Frames(2);
    }
    EXPECT_EQ(ads.numClickReward, 3);
    EXPECT_EQ(rig.ads().LoadCount(AdKind::Rewarded), 3u);
    EXPECT_EQ(rig.ads().PendingLoadCount(AdKind::Rewarded), 0u);
}

}  // namespace iv::test
