// Creation and start-up of the ad manager, the switch that removes ads, and the inspector.
#include <gtest/gtest.h>

#include "AdRig.h"

namespace iv::test {

TEST(AdManagerStartup, OnTheNetworkPathLoadsStartOnlyAfterTheNetworkHasStarted) {
    AdRig rig;
    AdsSetting s = AdRig::Network();
    s.IsUseAppOpenAd = true;
    s.InterstitialImpToken = "imp-1";
    AdManager& ads = rig.Create(s);
    // No frame has run since Create, so these lines are all written while the object wakes. An
    // unset token is logged too, with nothing after the colon.
    for (const char* line :
         {"Use Applovin: True", "Show full id: full-id", "RV id: reward-id", "Banner id: banner-id", "AOA id: aoa-id",
          "InterstitialImpToken: imp-1", "RewardedVideoImpToken: ", "InitAds", "AdsInited"})
        EXPECT_TRUE(rig.log().Has(line)) << line;
    EXPECT_EQ(AdManager::Ins(rig.t.engine()).Get(), &ads);
    EXPECT_TRUE(rig.ads().InitializeCalled());
    EXPECT_TRUE(rig.ads().RaisesAdEventsOnMainThread());
    EXPECT_TRUE(rig.ads().PausesAppWhileFullScreenAd());
    EXPECT_EQ(rig.ads().GetRequestConfiguration().tagForChildDirectedTreatment,
              ChildDirectedTreatment::NotChildDirected);

    rig.Frames(30);
    EXPECT_FALSE(ads.IsAdsInited);
    EXPECT_TRUE(rig.ads().loadCalls().empty()) << "nothing is loaded before the network has started";
    // The status passed in is false, yet the manager still counts as started below: it waits for
    // the completion itself, not for what it reports.
    rig.ads().CompleteInitialization(InitializationStatus{false, "whatever it says"});
    rig.Frames(3);
    EXPECT_TRUE(ads.IsAdsInited);
    EXPECT_EQ(rig.ads().LoadCount(AdKind::Rewarded), 1u);
    EXPECT_EQ(rig.ads().LoadCount(AdKind::Interstitial), 1u);
    EXPECT_EQ(rig.ads().LoadCount(AdKind::AppOpen), 1u);
    EXPECT_TRUE(rig.ads().bannerLoads().empty()) << "no banner at start unless the record asks";
    for (const auto& load : rig.ads().loadCalls())
        EXPECT_EQ(load.request.keywords, std::vector<std::string>{ads.adRequestKeyword});
    EXPECT_FALSE(ads.CanInitFirebase);
    // The extra 0.05 s carries the run past the one-second mark, so frame rounding cannot leave
    // the flag unset.
    rig.t.RunSeconds(1.05);
    EXPECT_TRUE(ads.CanInitFirebase) << "ready one real second after the start-up";
}

TEST(AdManagerStartup, WithoutTheNetworkPathNothingStartsAndTheAnswersComeAtOnce) {
    AdRig rig;
    AdsSetting s = AdRig::Network();
    s.IsUseAdmob = false;
    s.IsBannerInStart = true;
    AdManager& ads = rig.Create(s);
    EXPECT_TRUE(ads.IsAdsInited);
    EXPECT_FALSE(rig.ads().InitializeCalled());
    ASSERT_EQ(rig.ads().bannerLoads().size(), 1u) << "the start-up banner is still requested";
    rig.ads().AppStateChanged(AppState::Background);
    rig.Frames(2);
    EXPECT_FALSE(rig.log().Has("App State is Background")) << "app states are not listened to";

    // An optional tells a callback that never ran from one that answered false. No frame runs
    // before the check, so the answer has to come before ShowRewardedVideo returns.
    std::optional<bool> reward;
    ads.ShowRewardedVideo([&](bool r) { reward = r; });
    EXPECT_EQ(reward, std::optional<bool>(true)) << "granted inside the call";
    int full = 0;
    ads.ShowFull([&] { ++full; });
    // Unlike the reward, this callback is deferred: the count is still 0 when ShowFull returns and
    // 1 after the next frame.
    EXPECT_EQ(full, 0);
    rig.Frames(1);
    EXPECT_EQ(full, 1);
    ads.ShowBanner();
    rig.Frames(2);
    EXPECT_EQ(rig.ads().bannerVisibilityChanges, 0u) << "never shown explicitly";
    EXPECT_TRUE(rig.ads().loadCalls().empty());
    rig.t.RunSeconds(1);
    EXPECT_TRUE(ads.CanInitFirebase);
}

TEST(AdManagerStartup, ASecondManagerWritesItsLogAndDestroysItsOwnRoot) {
    AdRig rig;
    AdManager& first = rig.Create(AdRig::Network());
    // The second manager is made as a child, so that destroying its root can be told from
    // destroying only its own object.
    GameObject& holder = rig.t->CreateObject("Holder");
    rig.t->RegisterTemplate("Later",
                            [](GameObject& o) { o.AddComponent<AdManager>().androidSetting = AdRig::Network(); });
    ASSERT_NE(rig.t->Instantiate("Later", holder), nullptr);
    rig.Frames(1);
    EXPECT_EQ(AdManager::Ins(rig.t.engine()).Get(), &first);
    // Both managers log their settings while waking, but the second gives up before InitAds, hence
    // the counts of 2 and 1.
    EXPECT_EQ(rig.log().Count("Use Applovin: True"), 2u);
    EXPECT_EQ(rig.log().Count("InitAds"), 1u);
    EXPECT_EQ(rig.t->Find("Holder"), nullptr);
    EXPECT_NE(rig.t->Find("AdManager(Clone)"), nullptr);
}

TEST(AdManagerStartup, HidingTheBannerBeforeTheStartUpEndsSkipsTheStartUpBanner) {
    AdRig rig;
    AdsSetting s = AdRig::Network();
    s.IsBannerInStart = true;
    AdManager& ads = rig.Create(s);
    // The network is still starting here, so the hide has to be remembered in IsHideBanner until
    // the start-up reaches its banner.
    ads.HideBanner();
    EXPECT_TRUE(ads.IsHideBanner);
    rig.ads().CompleteInitialization();
    rig.Frames(3);
    EXPECT_TRUE(ads.IsAdsInited);
    EXPECT_TRUE(rig.ads().bannerLoads().empty());
    ads.ShowBanner();
    EXPECT_EQ(rig.ads().bannerLoads().size(), 1u) << "a later ShowBanner works as usual";
    EXPECT_TRUE(ads.bannerView->visible());
}

TEST(AdManagerStartup, RemovedAdsStayRemovedInLaterRunsButRewardedVideosStay) {
    // The directory outlives both rigs. The inner block ends the first rig, and with it the first
    // run, before the second opens the same store file.
    TempDir dir;
    const std::string path = dir.File("store.db");
    {
        AdRig rig(path);
        AdManager& ads = rig.Started(AdRig::Network());
        ads.ShowBanner();
        rig.ads().bannerLoads().back().lock()->RaiseLoaded();
        rig.Frames(1);
        EXPECT_TRUE(ads.CanShowAds());
        ads.RemoveAds();
        EXPECT_FALSE(ads.CanShowAds());
        EXPECT_EQ(rig.store().GetInt("RemoveAds"), 1);
        EXPECT_FALSE(ads.bannerView->visible()) << "the shown banner goes";
    }
    AdRig rig(path);
    AdManager& ads = rig.Started(AdRig::Network());
    EXPECT_FALSE(ads.CanShowAds());
    EXPECT_EQ(rig.ads().LoadCount(AdKind::Interstitial), 0u);
    // Removing ads keeps the interstitial from being requested at all, while the rewarded load
    // goes out as before and can be filled.
    ASSERT_EQ(rig.ads().LoadCount(AdKind::Rewarded), 1u);
    auto video = rig.FillReward();
    std::optional<bool> reward;
    ads.ShowRewardedVideo([&](bool r) { reward = r; });
    EXPECT_EQ(rig.ads().Showing(), video);
    ads.ShowBanner();
    EXPECT_TRUE(rig.log().Has("Can't Show Banner"));
    int full = 0;
    ads.ShowFull([&] { ++full; });
    // With ads removed ShowFull still calls back, one frame later, so whatever waits on it can go
    // on.
    rig.Frames(1);
    EXPECT_EQ(full, 1);
    EXPECT_FALSE(rig.log().Has("CanShow"));
}

TEST(AdManagerStartup, CountersComeFromTheStoreAndTheInspectorReportsBack) {
    AdRig rig;
    // Stored before the manager exists, so the 2 and 3 read below can only come from the store.
    rig.store().SetInt("NumInterShowed", 2);
    rig.store().SetInt("NumRewardShowed", 3);
    AdManager& ads = rig.Started(AdRig::Network());
    EXPECT_EQ(ads.numInterShowed, 2);
    EXPECT_EQ(ads.numRewardShowed, 3);

    ads.OpenAdInspector();
    rig.Frames(2);
    EXPECT_TRUE(rig.log().Has("Ad inspector opened successfully."));
    // The first opening was answered without an error; this sets the error for the next one, whose
    // full text must reach the log.
    rig.ads().inspectorAnswer = AdError{5, "No inspector."};
    ads.OpenAdInspector();
    rig.Frames(2);
    EXPECT_TRUE(rig.log().Has("Ad inspector failed to open with error: " + AdError{5, "No inspector."}.ToString()));
}

}  // namespace iv::test
