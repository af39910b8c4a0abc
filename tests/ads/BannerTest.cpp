// The banner: its click cap, one banner held, and hiding that keeps a loaded banner.
#include <gtest/gtest.h>

#include "AdRig.h"

namespace iv::test {

namespace {
// Plays the ad network's part towards the manager's banner and checks how many loads are asked for
// and what becomes of the view. A test calls ShowBanner, picks up the view with LastBanner, raises
// an event on it and runs a frame so that the manager receives it. The list of loads holds weak
// references and keeps the entry of a dropped banner, so its size counts requests, not living
// views. LastBanner gives null when nothing was requested or the newest view is gone.
std::shared_ptr<BannerView> LastBanner(AdRig& rig) {
    return rig.ads().bannerLoads().empty() ? nullptr : rig.ads().bannerLoads().back().lock();
}
}  // namespace

TEST(Banner, WithoutClicksAllowedItIsNeverShown) {
    AdRig rig;
    AdsSetting s = AdRig::Network();
    s.MaxClickBanner = 0;  // the record's default
    AdManager& ads = rig.Started(s);
    for (int i = 0; i < 3; ++i) ads.ShowBanner();
    EXPECT_EQ(rig.log().Count("Can't Request Banner"), 3u);
    EXPECT_TRUE(rig.ads().bannerLoads().empty());
}

// With a cap of 2, the first click leaves the banner up and the second reaches the cap and hides
// it. From then on ShowBanner is refused before it touches the view, so the loaded banner stays
// hidden and no new load starts.
TEST(Banner, TheSecondOfTwoAllowedClicksHidesItForTheRun) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());  // two clicks allowed
    ads.ShowBanner();
    auto banner = LastBanner(rig);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(rig.log().Has("Loading banner ad.banner-id"));
    EXPECT_EQ(banner->position(), AdPosition::Bottom);
    EXPECT_EQ(banner->size().width, 960) << "as wide as the screen";
    banner->RaiseLoaded();
    rig.Frames(1);
    banner->RaiseClicked();
    rig.Frames(1);
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(ads.IsAdsLeaveApp());
    banner->RaiseClicked();
    rig.Frames(1);
    EXPECT_FALSE(banner->visible()) << "hidden at the second click";
    // Clearing the log makes the count of 2 below cover just the two requests made after the cap
    // was reached.
    rig.log().Clear();
    ads.ShowBanner();
    ads.ShowBanner();
    EXPECT_EQ(rig.log().Count("Can't Request Banner"), 2u);
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(rig.ads().bannerLoads().size(), 1u);
}

// Hiding depends on whether the load has arrived: a loaded banner is kept and only made invisible,
// while a pending one is destroyed and bannerView is emptied, which makes the next ShowBanner
// start a second load.
TEST(Banner, MenuToLevelSelectionAndBackReloadsOnlyABannerThatHadNotLoaded) {
    {
        SCOPED_TRACE("loaded before it was hidden");
        AdRig rig;
        AdManager& ads = rig.Started(AdRig::Network());
        ads.ShowBanner();  // the menu
        auto banner = LastBanner(rig);
        banner->RaiseLoaded();
        rig.Frames(1);
        ads.HideBanner();  // level selection
        EXPECT_FALSE(banner->visible());
        EXPECT_FALSE(banner->isDestroyed());
        ads.ShowBanner();  // the menu again
        EXPECT_TRUE(banner->visible());
        EXPECT_EQ(rig.ads().bannerLoads().size(), 1u) << "shown again without a second load";
    }
    {
        SCOPED_TRACE("hidden before it had loaded");
        AdRig rig;
        AdManager& ads = rig.Started(AdRig::Network());
        ads.ShowBanner();
        auto banner = LastBanner(rig);
        ads.HideBanner();
        EXPECT_TRUE(banner->isDestroyed());
        EXPECT_EQ(ads.bannerView, nullptr);
        ads.ShowBanner();
        EXPECT_EQ(rig.ads().bannerLoads().size(), 2u);
        EXPECT_TRUE(LastBanner(rig)->visible());
    }
}

// A failed load leaves the view in place, so ShowBanner finds a banner and asks for nothing.
// HideBanner treats it like one that never loaded and destroys it, which clears the way for load
// number two.
TEST(Banner, AFailedBannerIsShownAsItIsUntilAHideDropsIt) {
    AdRig rig;
    AdManager& ads = rig.Started(AdRig::Network());
    ads.ShowBanner();
    auto failed = LastBanner(rig);
    failed->RaiseLoadFailed(AdError{3, "No fill."});
    rig.Frames(1);
    EXPECT_TRUE(rig.log().Has("FailLoadBanner " + AdError{3, "No fill."}.ToString()));
    ads.ShowBanner();
    EXPECT_EQ(rig.ads().bannerLoads().size(), 1u) << "no reload before a hide";
    ads.HideBanner();
    EXPECT_TRUE(failed->isDestroyed());
    ads.ShowBanner();
    EXPECT_EQ(rig.ads().bannerLoads().size(), 2u);
}

// With IsUseAdmob off, the hide and the show of a loaded banner do not reach the view at all,
// hence zero visibility changes. Dropping an unloaded banner does not depend on that switch, as
// the second rig shows.
TEST(Banner, WithoutTheNetworkPathItIsLoadedButNeverShownOrHidden) {
    AdsSetting s = AdRig::Network();
    s.IsUseAdmob = false;
    {
        AdRig rig;
        AdManager& ads = rig.Started(s);
        ads.ShowBanner();
        auto banner = LastBanner(rig);
        ASSERT_TRUE(banner);
        banner->RaiseLoaded();
        rig.Frames(1);
        ads.HideBanner();
        ads.ShowBanner();
        EXPECT_EQ(rig.ads().bannerVisibilityChanges, 0u);
        EXPECT_FALSE(banner->isDestroyed());
    }
    AdRig unloaded;
    AdManager& other = unloaded.Started(s);
    other.ShowBanner();
    auto pending = LastBanner(unloaded);
    other.HideBanner();
    EXPECT_TRUE(pending->isDestroyed()) << "one that has not loaded is still dropped";
}

}  // namespace iv::test
