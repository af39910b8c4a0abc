// The delivery guarantees every ad network shares, driven through the fake: one delivery per
// event, in a later frame, on the main thread, and only events that fit the ad's state.
#include <gtest/gtest.h>

#include "ServicesRig.h"

namespace iv::test {

// Drives the fake ad network through loads, shows, banners and start-up calls, and checks what
// reaches the callbacks. A test asks for something, tells the fake how it turned out, and then
// runs the rig's frames, since events are queued and not delivered inside the raising call. Probes
// count the deliveries. The order of the fixture's members matters: fakes is installed into the
// engine of rig, and ads refers to the network that fakes points to.
struct FakeAds : ::testing::Test {
    ServicesRig rig;
    FakeServices fakes = FakeServices::Install(rig.engine);
    FakeAdNetwork& ads = *fakes.ads;
};

TEST_F(FakeAds, LoadResultsComeOnceInALaterFrameWithTheRightOutcome) {
    struct Case {
        const char* name;
        int outcome;  // 0 filled, 1 failed, 2 neither
    };
    // The third case is a load that ends with neither an ad nor an error, so code that loads ads
    // cannot take a missing error to mean that an ad came.
    for (Case c : {Case{"filled", 0}, Case{"failed", 1}, Case{"empty", 2}}) {
        SCOPED_TRACE(c.name);
        Probe probe;
        std::shared_ptr<InterstitialAd> got;
        std::optional<AdError> error;
        ads.LoadInterstitial("full-id", AdRequest{{"tanks"}},
                             [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                                 probe.Hit(rig);
                                 got = ad;
                                 error = e;
                             });
        // A load stays pending until the test answers it. One left over from the pass before would
        // make this two.
        ASSERT_EQ(ads.PendingLoadCount(AdKind::Interstitial), 1u);
        EXPECT_EQ(ads.loadCalls().back().request.keywords, std::vector<std::string>{"tanks"});
        if (c.outcome == 0) ads.FillLoad(AdKind::Interstitial);
        if (c.outcome == 1) ads.FailLoad(AdKind::Interstitial, AdError{3, "No fill."});
        if (c.outcome == 2) ads.AnswerLoadEmpty(AdKind::Interstitial);
        EXPECT_EQ(probe.count, 0) << "answered inside the test's own call";
        rig.Frames(3);
        probe.ExpectOnceProperly();
        EXPECT_EQ(got != nullptr, c.outcome == 0);
        EXPECT_EQ(error.has_value(), c.outcome == 1);
        if (c.outcome == 1) {
            EXPECT_EQ(error->message, "No fill.");
            EXPECT_NE(error->ToString().find("Code: 3"), std::string::npos);
        }
    }
}

TEST_F(FakeAds, EachShowEventIsDeliveredOnceAndNothingAfterTheClose) {
    std::shared_ptr<InterstitialAd> ad;
    ads.LoadInterstitial("full-id", {}, [&](auto a, auto) { ad = a; });
    ads.FillLoad(AdKind::Interstitial);
    rig.Frame();
    ASSERT_TRUE(ad);
    Probe closed, clicked, failed;
    // Handlers can be attached only now, because the ad object does not exist until the load has
    // been answered.
    ad->onAdFullScreenContentClosed = [&] { closed.Hit(rig); };
    ad->onAdClicked = [&] { clicked.Hit(rig); };
    ad->onAdFullScreenContentFailed = [&](const AdError&) { failed.Hit(rig); };
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_EQ(ads.Showing(), ad);
    EXPECT_FALSE(ad->CanShowAd());
    // Of these five events only the first click and the first close fit the ad's state. The second
    // close, the late click and the failure all come after the ad has closed, so they must be
    // dropped.
    ad->RaiseClicked();
    ad->RaiseClosed();
    ad->RaiseClosed();
    ad->RaiseClicked();
    ad->RaiseFailedToOpen(AdError{});
    EXPECT_EQ(closed.count + clicked.count, 0);
    rig.Frames(2);
    closed.ExpectOnceProperly();
    clicked.ExpectOnceProperly();
    EXPECT_EQ(failed.count, 0);

    ad->Show();  // a used ad reports a failed show instead of showing again
    rig.Frame();
    failed.ExpectOnceProperly();
    // The second Show may add a failure but must not repeat the close, so this count stays at 1.
    EXPECT_EQ(closed.count, 1);
}

TEST_F(FakeAds, ADestroyedAdDeliversNothingStillOnItsWay) {
    std::shared_ptr<RewardedAd> ad;
    ads.LoadRewarded("rv-id", {}, [&](auto a, auto) { ad = a; });
    ads.FillLoad(AdKind::Rewarded);
    rig.Frame();
    Probe closed, reward;
    ad->onAdFullScreenContentClosed = [&] { closed.Hit(rig); };
    ad->Show([&](const Reward&) { reward.Hit(rig); });
    // The reward and the close are both raised while the ad is alive and showing, so they are
    // already on their way when Destroy runs. Dropping them therefore has to happen at delivery; a
    // check made only when they are raised would let them through.
    ad->RaiseUserEarnedReward(Reward{});
    ad->RaiseClosed();
    ad->Destroy();
    rig.Frames(2);
    EXPECT_EQ(closed.count + reward.count, 0);
    EXPECT_EQ(ads.destroyedCount, 1u);
}

TEST_F(FakeAds, RewardedRewardOnlyWhileShownOrRightAfterTheClose) {
    std::shared_ptr<RewardedAd> ad;
    ads.LoadRewarded("rv-id", {}, [&](auto a, auto) { ad = a; });
    ads.FillLoad(AdKind::Rewarded);
    rig.Frame();
    Probe reward;
    ad->RaiseUserEarnedReward(Reward{});  // not shown yet
    ad->Show([&](const Reward&) { reward.Hit(rig); });
    ad->RaiseClosed();
    ad->RaiseUserEarnedReward(Reward{});  // some networks confirm after the close
    ad->RaiseUserEarnedReward(Reward{});
    // Three rewards were raised and one arrives. The first came before Show, the second is
    // accepted although the ad has closed, and the third is a repeat for the same show.
    rig.Frames(2);
    reward.ExpectOnceProperly();
}

TEST_F(FakeAds, AFailedShowEarnsNoReward) {
    std::shared_ptr<RewardedAd> ad;
    ads.LoadRewarded("rv-id", {}, [&](auto a, auto) { ad = a; });
    ads.FillLoad(AdKind::Rewarded);
    rig.Frame();
    Probe reward, failed;
    ad->onAdFullScreenContentFailed = [&](const AdError&) { failed.Hit(rig); };
    ad->Show([&](const Reward&) { reward.Hit(rig); });
    ad->RaiseFailedToOpen(AdError{1, "no"});
    // The allowance for a reward after the close does not extend to a failed show, because nothing
    // was watched.
    ad->RaiseUserEarnedReward(Reward{});
    rig.Frames(2);
    failed.ExpectOnceProperly();
    EXPECT_EQ(reward.count, 0);
}

TEST_F(FakeAds, StartUpOperationsAnswerInALaterFrame) {
    ads.SetRaiseAdEventsOnMainThread(true);
    ads.SetPauseAppWhileFullScreenAd(true);
    ads.SetRequestConfiguration({ChildDirectedTreatment::NotChildDirected});
    EXPECT_TRUE(ads.RaisesAdEventsOnMainThread());
    EXPECT_TRUE(ads.PausesAppWhileFullScreenAd());
    EXPECT_EQ(ads.GetRequestConfiguration().tagForChildDirectedTreatment, ChildDirectedTreatment::NotChildDirected);

    Probe init, executor, inspector, state;
    ads.Initialize([&](const InitializationStatus&) { init.Hit(rig); });
    ads.RunOnMainThread([&] { executor.Hit(rig); });
    // The answer has to be set before OpenAdInspector is called, so that the call has an error to
    // report.
    ads.inspectorAnswer = AdError{5, "inspector unavailable"};
    std::optional<AdError> inspectorError;
    ads.OpenAdInspector([&](const std::optional<AdError>& e) {
        inspector.Hit(rig);
        inspectorError = e;
    });
    std::vector<AppState> states;
    ads.SubscribeAppStateChanged([&](AppState s) {
        state.Hit(rig);
        states.push_back(s);
    });
    ads.AppStateChanged(AppState::Foreground);  // already in the foreground: no change
    ads.AppStateChanged(AppState::Background);
    // Repeating the current state is no change either, so three calls give one notice and states
    // ends up holding Background alone.
    ads.AppStateChanged(AppState::Background);
    EXPECT_TRUE(ads.InitializeCalled());
    // Initialisation stays pending through the next frame, while the executor, the inspector and
    // the state change are all delivered in it.
    EXPECT_TRUE(ads.initializePending());
    EXPECT_EQ(executor.count + inspector.count + state.count, 0);
    rig.Frame();
    executor.ExpectOnceProperly();
    inspector.ExpectOnceProperly();
    ASSERT_TRUE(inspectorError);
    EXPECT_EQ(inspectorError->message, "inspector unavailable");
    state.ExpectOnceProperly();
    EXPECT_EQ(states, std::vector<AppState>{AppState::Background});
    EXPECT_EQ(init.count, 0);  // the test decides when initialisation ends
    ads.CompleteInitialization();
    rig.Frame();
    init.ExpectOnceProperly();
}

TEST_F(FakeAds, BannerEventsFitTheBannerState) {
    auto banner = ads.CreateBanner("banner-id", AdSize::AnchoredAdaptive(960, 540, ScreenOrientation::Landscape),
                                   AdPosition::Bottom);
    Probe loaded, failed, clicked;
    banner->onBannerAdLoaded = [&] { loaded.Hit(rig); };
    banner->onBannerAdLoadFailed = [&](const AdError&) { failed.Hit(rig); };
    banner->onAdClicked = [&] { clicked.Hit(rig); };
    banner->RaiseLoaded();  // no load asked for yet
    banner->LoadAd({});
    ASSERT_EQ(ads.bannerLoads().size(), 1u);
    // This answers the one load that was asked for. The failure raised next has no load left to
    // answer and is dropped.
    banner->RaiseLoaded();
    banner->RaiseLoadFailed(AdError{});
    banner->RaiseClicked();  // loaded but never shown
    rig.Frames(2);
    loaded.ExpectOnceProperly();
    EXPECT_EQ(failed.count + clicked.count, 0);
    EXPECT_FALSE(banner->visible());
    banner->Show();
    banner->RaiseClicked();
    rig.Frame();
    clicked.ExpectOnceProperly();
    banner->Hide();
    // A hidden banner takes no clicks, and Show after Destroy must not bring it back, so the count
    // below stays at 1.
    banner->RaiseClicked();
    banner->Destroy();
    banner->Show();
    rig.Frames(2);
    EXPECT_EQ(clicked.count, 1);
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(ads.bannerDestroyCount, 1u);
}

TEST_F(FakeAds, AdsOutlivingTheirNetworkStaySilent) {
    std::shared_ptr<InterstitialAd> ad;
    {
        // Leaving this block destroys the engine and its services, while the shared pointer
        // outside keeps the ad itself alive.
        ServicesRig other;
        auto f = FakeServices::Install(other.engine);
        f.ads->LoadInterstitial("x", {}, [&](auto a, auto) { ad = a; });
        f.ads->FillLoad(AdKind::Interstitial);
        other.Frame();
    }
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ad->CanShowAd());
    // These calls have no checks after them: the test passes if they return without using the
    // network that has been destroyed.
    ad->Show();
    ad->RaiseClosed();
    ad->Destroy();  // must not reach the gone network
}

}  // namespace iv::test
