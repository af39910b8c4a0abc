// The player profile: defaults, stored forms, the save tick, the balance save and restarts.
#include <gtest/gtest.h>

#include "game/AppModule.h"
#include "game/UserProfileModule.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

GameHarnessOptions StayInStartup(const std::string& storePath = "") {
    GameHarnessOptions o;
    o.scene = "1_Menu";  // the menu reads the profile and writes nothing to it
    o.storePath = storePath;
    return o;
}

UserProfileModule& Profile() { return *IronvaleOnline::sUserProfile.Get(); }

TEST(UserProfile, AnEmptyStoreGivesTheDefaults) {
    GameHarness g(StayInStartup());
    g.Boot();
    g.t.RunFrames(2);
    UserProfileModule& p = Profile();
    EXPECT_EQ(p.playerNick, "");
    EXPECT_EQ(p.playerScore, 0);
    EXPECT_EQ(p.playerHiScore, 20000);
    EXPECT_EQ(p.playerMaxOpenedLevel, 1);
    EXPECT_EQ(p.settingVolumeLevel, 0);
    EXPECT_EQ(p.settingJoystickType, 2);
    EXPECT_FLOAT_EQ(p.settingJoystickSize, 1.0f);
    EXPECT_EQ(p.settingJoystickAppearance, 100);
    EXPECT_TRUE(p.settingVibrationInGame);
    EXPECT_FALSE(p.settingShowDebugInfo);
    for (int b : {p.purchaseBalanceCoins, p.purchaseBalanceLife, p.purchaseBalanceStars, p.purchaseBalanceShields,
                  p.purchaseBalanceShovels})
        EXPECT_EQ(b, 0);
    EXPECT_EQ(p.playerID, "");
}

TEST(UserProfile, FlagsAreTrueOnlyForTheStoredOne) {
    for (int stored : {0, 1, 2, -1}) {
        GameHarness g(StayInStartup());
        StoreSystem::Of(g.t.engine())->SetInt("Vibration", stored);
        StoreSystem::Of(g.t.engine())->SetInt("ShowDebug", stored);
        g.Boot();
        EXPECT_EQ(Profile().settingVibrationInGame, stored == 1) << stored;
        EXPECT_EQ(Profile().settingShowDebugInfo, stored == 1) << stored;
    }
}

TEST(UserProfile, RequestsWithinASecondMakeOneFullSave) {
    GameHarness g(StayInStartup());
    g.Boot();
    g.t.RunFrames(1);
    UserProfileModule& p = Profile();
    for (int i = 0; i < 3; ++i) {
        p.playerScore += 100;
        p.needSaveAllTrigger = true;
        g.t.RunFrames(10);
    }
    g.t.RunSeconds(2);
    EXPECT_EQ(IronvaleOnline::SubStringCount(IronvaleOnline::sApp->logStepInfo, "UpdateProfileComplete"), 1);
    EXPECT_EQ(StoreSystem::Of(g.t.engine())->GetInt("PlayerScore", -1), 300);
}

TEST(UserProfile, BalanceSaveIsWrittenAtOnceWithoutARecord) {
    GameHarness g(StayInStartup());
    g.Boot();
    Profile().purchaseBalanceCoins = 7;
    Profile().purchaseBalanceShovels = 2;
    Profile().SavePurchasesBalance(0, "");
    KeyValueStore other(g.storePath);  // a second reader sees the committed write
    EXPECT_EQ(other.GetInt("audioPlayer1", -1), 7);
    EXPECT_EQ(other.GetInt("audioPlayer5", -1), 2);
    EXPECT_EQ(Profile().preparedMessageCount, 0);
}

TEST(UserProfile, ASecondRunReadsBackWhatTheFirstSaved) {
    test::TempDir dir;
    const std::string path = dir.File("profile.db");
    {
        GameHarness g(StayInStartup(path));
        g.Boot();
        Profile().playerNick = "Marta";
        Profile().settingJoystickType = 3;
        Profile().settingJoystickSize = 1.25f;
        Profile().playerMaxOpenedLevel = 9;
        Profile().needSaveAllTrigger = true;
        g.t.RunSeconds(1.1);
    }
    GameHarness g(StayInStartup(path));
    g.Boot();
    EXPECT_EQ(Profile().playerNick, "Marta");
    EXPECT_EQ(Profile().settingJoystickType, 3);
    EXPECT_FLOAT_EQ(Profile().settingJoystickSize, 1.25f);
    EXPECT_EQ(Profile().playerMaxOpenedLevel, 9);
}

TEST(UserProfile, ServerRecordGivesStarterBalancesOnlyToAnEmptyProfile) {
    GameHarness g(StayInStartup());
    g.Boot();
    Message record;
    record.nick = "Ola";
    record.maxOpenedLevel = 4;
    Profile().purchaseBalanceStars = 2;
    Profile().LocalProfileUpdateFromServer(record, true);
    EXPECT_EQ(Profile().purchaseBalanceLife, 0);
    EXPECT_EQ(Profile().purchaseBalanceStars, 2);
    Profile().purchaseBalanceStars = 0;
    Profile().purchaseBalanceCoins = 3;
    Profile().LocalProfileUpdateFromServer(record, true);
    EXPECT_EQ(Profile().purchaseBalanceLife, 5);
    EXPECT_EQ(Profile().purchaseBalanceShovels, 5);
    EXPECT_EQ(Profile().purchaseBalanceCoins, 3);
    EXPECT_EQ(Profile().playerNick, "Ola");
    EXPECT_TRUE(Profile().NeedSaveLocalProgress);
}

}  // namespace
}  // namespace iv
