// The settings record, its text under "AdSetting", and which record a run uses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdRig.h"
#include "ads/AdsSetting.h"

namespace iv::test {

// Checks the settings record from two sides: the text it is stored as, and the choice between the
// scene's record and the stored one. The text tests use ToJson and FromJson alone, with no engine
// behind them. The choice tests prepare the store first, then wake a manager through AdRig and
// compare its curSetting with what the store holds afterwards. That order matters, because the
// manager has already taken its record when Create returns.
TEST(AdsSettingText, DefaultsAreWrittenInOrderOnOneLine) {
    EXPECT_EQ(AdsSetting{}.ToJson(),
              "{\"IsUseAdmob\":false,\"BANNER_ID\":\"\",\"FULL_ID\":\"\",\"REWARD_ID\":\"\",\"AOA_ID\":\"\","
              "\"InterstitialImpToken\":\"\",\"RewardedVideoImpToken\":\"\",\"IsUseAppOpenAd\":false,"
              "\"IsShowAOAFirstOpen\":false,\"IsShowBanner\":false,\"IsBannerInStart\":false,\"BannerColor\":0,"
              "\"MaxClickBanner\":0,\"TimeBetweenRefocusShow\":5,\"TimeBetweenShowFull\":20,\"MaxClickFull\":3,"
              "\"MaxClickVideo\":3,\"IsRefocusShowAds\":true}");
}

// Each member gets a value different from its default, so one that is lost in writing or reading
// comes back as the default and breaks the equality. The quotes inside BANNER_ID also test
// escaping.
TEST(AdsSettingText, EveryMemberComesBack) {
    AdsSetting s;
    s.IsUseAdmob = true;
    s.BANNER_ID = "b \"quoted\"";
    s.FULL_ID = "f";
    s.REWARD_ID = "r";
    s.AOA_ID = "a";
    s.InterstitialImpToken = "it";
    s.RewardedVideoImpToken = "rt";
    s.IsUseAppOpenAd = s.IsShowAOAFirstOpen = s.IsShowBanner = s.IsBannerInStart = true;
    s.BannerColor = BannerColor::NoColor;
    s.MaxClickBanner = 7;
    s.TimeBetweenRefocusShow = 60;
    s.TimeBetweenShowFull = 45;
    s.MaxClickFull = 1;
    s.MaxClickVideo = 2;
    s.IsRefocusShowAds = false;
    auto back = AdsSetting::FromJson(s.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
}

TEST(AdsSettingText, MissingOrWrongMembersKeepTheirDefaultsAndForeignOnesAreIgnored) {
    // Three members are wrong in different ways: text for a number, a number too large, and a
    // colour outside the known ones. Cut down to 32 bits, 99999999999 would become 1215752191, a
    // plausible looking wait, so the test insists on the default of 5.
    auto s = AdsSetting::FromJson(
        R"({"IsUseAdmob":true,"IsShowBanner":true,"MaxClickFull":"many","TimeBetweenRefocusShow":99999999999,)"
        R"("BannerColor":7,"SomethingNew":[1,2]})");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsUseAdmob);
    EXPECT_TRUE(s->IsShowBanner);
    EXPECT_EQ(s->MaxClickBanner, 0) << "no banner ever without the member";
    EXPECT_EQ(s->TimeBetweenShowFull, 20);
    EXPECT_EQ(s->MaxClickFull, 3);
    EXPECT_EQ(s->TimeBetweenRefocusShow, 5) << "a number past 32 bits is not wrapped";
    EXPECT_EQ(s->BannerColor, BannerColor::Black);
    EXPECT_TRUE(s->IsRefocusShowAds);
}

TEST(AdsSettingText, TextThatIsNoObjectIsNoRecord) {
    // The third text breaks off in the middle of a value. The last three are valid JSON but not
    // objects, so parsing without an error is not enough to make a record.
    for (const char* text : {"O", "", "{\"IsUseAdmob\":tru", "[1,2]", "17", "\"text\""})
        EXPECT_FALSE(AdsSetting::FromJson(text)) << text;
}

// Which record the manager takes, run after run of one installation.
TEST(AdsSettingChoice, TheFirstRunStoresTheSceneRecordAndLaterRunsKeepTheStoredOne) {
    TempDir dir;
    const std::string path = dir.File("store.db");
    AdsSetting first = AdRig::Network();
    first.TimeBetweenShowFull = 33;
    {
        // The block ends the first rig before the second opens the same path, so the second run
        // sees only what reached the store.
        AdRig rig(path);
        AdManager& ads = rig.Create(first);
        EXPECT_EQ(ads.curSetting, first);
        // With exceptions turned off, bad text parses to a discarded value, which fails the
        // is_object check instead of throwing out of the test.
        auto stored = nlohmann::json::parse(rig.store().GetString("AdSetting"), nullptr, false);
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(stored["TimeBetweenShowFull"], 33);
    }
    AdsSetting changed = first;
    changed.TimeBetweenShowFull = 5;
    changed.FULL_ID = "another";
    AdRig rig(path);
    AdManager& ads = rig.Create(changed);
    EXPECT_EQ(ads.curSetting, first) << "the stored record wins over a changed scene";
    EXPECT_EQ(AdsSetting::FromJson(rig.store().GetString("AdSetting")), first) << "nothing rewrites it";
}

TEST(AdsSettingChoice, TheLetterOAndDamagedTextCountAsNoRecord) {
    for (const char* text : {"O", "{broken", "[]"}) {
        SCOPED_TRACE(text);
        AdRig rig;
        rig.store().SetString("AdSetting", text);
        AdManager& ads = rig.Create(AdRig::Network());
        EXPECT_EQ(ads.curSetting, AdRig::Network());
        // The unusable text is also replaced, so the next run would find a proper record.
        EXPECT_EQ(rig.store().GetString("AdSetting"), AdRig::Network().ToJson());
    }
}

TEST(AdsSettingChoice, AStoredTextWithoutTheBannerCapNeverShowsTheBanner) {
    AdRig rig;
    // IsShowBanner is true here, yet the missing cap reads as 0 and that alone refuses the banner.
    // The scene record, which allows two clicks, does not fill the gap.
    rig.store().SetString("AdSetting", R"({"IsUseAdmob":true,"IsShowBanner":true,"BANNER_ID":"b"})");
    AdManager& ads = rig.Started(AdRig::Network());
    EXPECT_EQ(ads.curSetting.MaxClickBanner, 0);
    EXPECT_EQ(ads.curSetting.TimeBetweenShowFull, 20);
    ads.ShowBanner();
    EXPECT_TRUE(rig.log().Has("Can't Request Banner"));
    EXPECT_TRUE(rig.ads().bannerLoads().empty());
}

}  // namespace iv::test
