// Interstitials: the time gate, the one callback, clicks, and the count of closed ads.
#include <gtest/gtest.h>

#include "AdRig.h"

namespace iv::test {

namespace {
// Follows interstitials from request to answer, with Calls counting how often a caller is
// answered. A test fills an ad, hands ShowFull a callback, raises events on the ad and steps
// frames, because an event takes one frame to reach the manager and the answer goes out one frame
// after that. The manager keeps one waiting callback, so a newer request replaces an older one.
// The callback points back at its Calls object, which must therefore outlive the frames in which
// an answer may come.
struct Calls {
    int count = 0;
    std::function<void()> Callback() {
        return [this] { ++count; };
    }
};
}  // namespace

// Two steps follow the close: the first frame brings the event to the manager, which asks for the
// next ad, and the second runs the callback. The count is therefore 0 after one frame and 1 after
// two, and five more frames show that it is not repeated.
TEST(Interstitial, TheFirstIsNotHeldBackAndItsCallbackComesOneFrameAfterTheClose) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    auto ad = rig.FillFull();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ads.HaveShowFull());
    EXPECT_TRUE(ads.CanShowFull()) << "the gate is open from the start";
    Calls done;
    ads.ShowFull(done.Callback());
    EXPECT_EQ(rig.ads().Showing(), ad);
    EXPECT_TRUE(ads.IsAdsLeaveApp());
    rig.Frames(5);
    EXPECT_EQ(done.count, 0) << "the caller waits for the close";

    ad->RaiseClosed();
    rig.Frames(1);  // the close arrives; a new interstitial is asked for
    EXPECT_EQ(done.count, 0);
    EXPECT_EQ(rig.ads().PendingLoadCount(AdKind::Interstitial), 1u);
    rig.Frames(1);
    EXPECT_EQ(done.count, 1);
    rig.Frames(5);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(rig.store().GetInt("NumInterShowed"), 1);
}

// The gate is 20 s of game time. The first 10 s are too few, the 30 s at time scale 0 add nothing,
// and the last 10.5 s bring the total just past 20. This also shows that a refused request does
// not restart the wait, since 10.5 s alone would not be enough.
TEST(Interstitial, TheGateCountsGameTimeAndStandsStillWhileTheGameIsPaused) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    auto ad = rig.FillFull();
    Calls first;
    ads.ShowFull(first.Callback());
    ad->RaiseClosed();
    rig.Frames(2);
    // The next ad is loaded before the waiting begins, so the refusals below come from the gate
    // and not from a missing ad.
    auto next = rig.FillFull();
    ASSERT_TRUE(next);
    const size_t shownBefore = rig.log().Count("CanShow");

    rig.t.RunSeconds(10);
    Calls early;
    ads.ShowFull(early.Callback());
    EXPECT_EQ(rig.ads().Showing(), nullptr) << "10 s after an ad the gate of 20 s is closed";
    EXPECT_EQ(rig.log().Count("CanShow"), shownBefore);
    rig.Frames(1);
    EXPECT_EQ(early.count, 1);

    rig.t->SetTimeScale(0);  // the pause menu asks while the game stands still
    rig.t.RunSeconds(30);
    Calls paused;
    ads.ShowFull(paused.Callback());
    EXPECT_EQ(rig.ads().Showing(), nullptr) << "paused seconds do not open the gate";
    rig.Frames(1);
    EXPECT_EQ(paused.count, 1) << "the one-frame delivery runs while the time scale is 0";

    rig.t->SetTimeScale(1);
    rig.t.RunSeconds(10.5);
    Calls late;
    ads.ShowFull(late.Callback());
    EXPECT_EQ(rig.ads().Showing(), next);
    // The reset closes the gate again at once, whatever time had been gathered.
    ads.ResetShowFullTime();
    EXPECT_FALSE(ads.CanShowFull());
}

// The second request cannot show an ad, so it gets the ordinary answer one frame later. It has
// also taken the only waiting place, so the close finds no callback left and the first caller is
// never answered.
TEST(Interstitial, ASecondRequestDuringAnOpenAdAnswersItselfAndTheCloseAnswersNobody) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    auto ad = rig.FillFull();
    Calls first, second;
    ads.ShowFull(first.Callback());
    ads.ShowFull(second.Callback());
    rig.Frames(1);
    EXPECT_EQ(second.count, 1) << "without waiting for the ad on screen";
    ad->RaiseClosed();
    rig.Frames(5);
    EXPECT_EQ(first.count, 0) << "replaced before its delivery";
    EXPECT_EQ(second.count, 1);
}

TEST(Interstitial, EveryRequestIsAnsweredOnceWhateverHappens) {
    struct Case {
        const char* name;
        bool started;
        bool autoLoad;
        bool fill;
        bool failToOpen;
        std::string line;  // a line the case must log
    };
    // Each row sets how far the rig gets before the request: started or only created, automatic
    // loads on or off, an ad filled or not, and whether that ad then fails to open.
    for (const Case& c :
         {Case{"before the start-up ended", false, true, false, false, "StartCompleteMethod"},
          Case{"nothing loaded", true, true, false, false, "NoCanShow"},
          Case{"no automatic loads", true, false, false, false, "NoCanShow"},
          Case{"the ad fails to open", true, true, true, true,
               "Interstitial ad failed to open full screen content with error : " + AdError{9, "Busy."}.ToString()}}) {
        SCOPED_TRACE(c.name);
        AdRig rig;
        AdManager& ads = c.started ? rig.Started(AdRig::Network(), c.autoLoad) : rig.Create(AdRig::Network());
        if (!c.autoLoad) {
            EXPECT_EQ(rig.ads().LoadCount(AdKind::Interstitial), 0u);
        }
        std::shared_ptr<InterstitialAd> ad = c.fill ? rig.FillFull() : nullptr;
        Calls done;
        ads.ShowFull(done.Callback());
        // A failure to open needs one frame to arrive before the answer is scheduled. That frame
        // is spent here, so that all cases meet the checks below with the answer exactly one frame
        // away.
        if (c.failToOpen) {
            ASSERT_TRUE(ad);
            ad->RaiseFailedToOpen(AdError{9, "Busy."});
            rig.Frames(1);
            EXPECT_EQ(rig.ads().PendingLoadCount(AdKind::Interstitial), 1u) << "asked for anew";
        }
        EXPECT_EQ(done.count, 0);
        rig.Frames(1);
        EXPECT_EQ(done.count, 1);
        rig.Frames(10);
        EXPECT_EQ(done.count, 1);
        EXPECT_TRUE(rig.log().Has(c.line));
        // Before the start-up has ended the request is answered without entering the path that
        // logs CallShowFull.
        if (!c.started) {
            EXPECT_FALSE(rig.log().Has("CallShowFull"));
        }
    }
}

TEST(Interstitial, AfterTheThirdClickNoneIsLoadedAndTheCountStopsAtThree) {
    AdsSetting s = AdRig::Network();
    // No wait between ads, so three can follow one another within a few frames.
    s.TimeBetweenShowFull = 0;
    {
        AdRig rig;
        AdManager& ads = rig.Started(s);
        for (int shown = 1; shown <= 3; ++shown) {
            SCOPED_TRACE(shown);
            auto ad = rig.FillFull();
            ASSERT_TRUE(ad);
            Calls done;
            ads.ShowFull(done.Callback());
            ASSERT_EQ(rig.ads().Showing(), ad);
            // The click is raised ahead of the close, so it is counted before the close decides on
            // a new load. The first two closes, with counts of 1 and 2, ask for another ad and the
            // third does not: one load at start-up plus two makes 3.
            ad->RaiseClicked();
            ad->RaiseClosed();
            rig.Frames(2);
            EXPECT_EQ(done.count, 1);
            EXPECT_EQ(rig.store().GetInt("NumInterShowed"), shown);
        }
        EXPECT_EQ(ads.numClickFull, 3);
        EXPECT_EQ(rig.ads().PendingLoadCount(AdKind::Interstitial), 0u) << "no load after the third click";
        EXPECT_EQ(rig.ads().LoadCount(AdKind::Interstitial), 3u);
    }
    // The cap of the closed-ad count, on a fresh run without clicks.
    AdRig counted;
    // Starting from a stored 3, one more closed ad would give 4 without the cap.
    counted.store().SetInt("NumInterShowed", 3);
    AdManager& more = counted.Started(s);
    auto ad = counted.FillFull();
    more.ShowFull([] {});
    ad->RaiseClosed();
    counted.Frames(2);
    EXPECT_EQ(counted.store().GetInt("NumInterShowed"), 3);
}

}  // namespace iv::test
