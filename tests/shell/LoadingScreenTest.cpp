// The loading screen: the bar's two parts, the loading time from the remote configuration (3 s
// with ads removed), the first-open window ending it early, one end-of-loading event whatever
// ends it, and an end even without the ad layer or a fetch that never completes.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/RemoteConfigManager.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/UIImage.h"
#include "scenes/LoadingScreen.h"
#include "shell/LoadingUIController.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;

// The start-up scene with the ad layer's two modules in it, as the ad layer puts them there.
struct Startup {
    GameHarness g;
    AdManager* ads = nullptr;
    RemoteConfigManager* config = nullptr;
    int ends = 0;

    explicit Startup(bool withAdLayer) {
        g.Boot();
        if (withAdLayer) {
            // Both keep themselves across scenes.
            GameObject& adObject = g.t->CreateObject("AdManager");
            g.t->DontDestroyOnLoad(adObject);
            ads = &adObject.AddComponent<AdManager>();
            AdManager::Ins = ads;
            GameObject& configObject = g.t->CreateObject("RemoteConfigManager");
            g.t->DontDestroyOnLoad(configObject);
            config = &configObject.AddComponent<RemoteConfigManager>();
            RemoteConfigManager::Ins = config;
        }
        screen().onEndLoading.AddListener([this] { ++ends; });
    }
    LoadingUIController& screen() { return *g.t->Find("LoadingScreen")->GetComponent<LoadingUIController>(); }
    float Fill() { return screen().loadingBarFill->fillAmount; }
    double Now() { return g.t->time().realtimeSinceStartup; }
    // The remote configuration answers with these values now.
    void CompleteFetch(std::map<std::string, ConfigValue> values) {
        FakeRemoteConfig& client = *g.fakes.remoteConfig;
        client.remoteValues = std::move(values);
        client.SetDefaults(config->defaults, nullptr);
        client.Fetch(0, nullptr);
        client.Activate(nullptr);
        g.t.RunFrames(3);
        config->IsFetchComplete = true;
    }
    // Seconds from now until the menu is loaded.
    double SecondsToMenu(int maxFrames = 60 * 30) {
        const double start = Now();
        if (!g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, maxFrames)) return -1;
        return Now() - start;
    }
};

TEST(LoadingScreen, TheFirstFifthThenTheRemoteLoadingTime) {
    Startup s(true);
    s.g.t.RunFrames(1);
    EXPECT_TRUE(s.config->WaitSetDefaultData);
    ASSERT_EQ(s.config->defaults.count(scenes::kLoadingTimeKey), 1u);
    EXPECT_EQ(std::get<double>(s.config->defaults.at(scenes::kLoadingTimeKey)), 3.0) << "its default is its own time";
    s.g.t.RunSeconds(1);
    EXPECT_FLOAT_EQ(s.Fill(), 0.2f);
    s.g.t.RunSeconds(2);
    EXPECT_FLOAT_EQ(s.Fill(), 0.2f) << "waits for the remote configuration";
    s.CompleteFetch({{scenes::kLoadingTimeKey, 5.0}});
    s.g.t.RunSeconds(2.5);
    EXPECT_GT(s.Fill(), 0.45f);
    EXPECT_LT(s.Fill(), 0.75f) << "halfway through five seconds, eased";
    const double left = s.SecondsToMenu();
    EXPECT_NEAR(left, 2.5, 0.05);
    EXPECT_EQ(s.ends, 1);
    EXPECT_TRUE(s.ads->ShowFirstOpen) << "a full bar closes the first-open window";
}

TEST(LoadingScreen, WithAdsRemovedTheMainPartTakesThreeSeconds) {
    for (double remote : {0.5, 3.0, 9.0}) {
        Startup s(true);
        StoreSystem::Of(s.g.t.engine())->SetInt("RemoveAds", 1);
        s.g.t.RunSeconds(1.2);
        s.CompleteFetch({{scenes::kLoadingTimeKey, remote}});
        EXPECT_NEAR(s.SecondsToMenu(), 3.0, 0.05) << "remote " << remote;
        EXPECT_EQ(s.ends, 1);
    }
}

TEST(LoadingScreen, TheFirstOpenWindowEndingEndsTheLoadingAtOnceAndOnce) {
    Startup s(true);
    s.g.t.RunSeconds(1.2);
    s.CompleteFetch({{scenes::kLoadingTimeKey, 8.0}});
    s.g.t.RunSeconds(1);
    s.ads->ShowFirstOpen = true;  // the app-open ad has been shown
    EXPECT_NEAR(s.SecondsToMenu(), 1.0 / 60, 1e-6) << "on the next update of the bar";
    EXPECT_EQ(s.ends, 1);
}

TEST(LoadingScreen, WindowAndFullBarInTheSameUpdateStillEndOnce) {
    Startup s(true);
    s.g.t.RunSeconds(1.2);
    s.CompleteFetch({{scenes::kLoadingTimeKey, 0.0}});  // the bar fills in its first update
    s.ads->ShowFirstOpen = true;
    EXPECT_GE(s.SecondsToMenu(), 0);
    EXPECT_EQ(s.ends, 1);
}

TEST(LoadingScreen, AFetchThatNeverCompletesEndsAfterTheTimeOutWithTheSceneTime) {
    Startup s(true);  // nobody raises IsFetchComplete: a dependency check that failed
    const double timeout = s.screen().fetchTimeoutSeconds;
    EXPECT_NEAR(s.SecondsToMenu(60 * 30), 1 + timeout + 3, 0.1);
    EXPECT_EQ(s.ends, 1);
}

TEST(LoadingScreen, WithoutTheAdLayerTheBarEndsWithItsOwnTime) {
    Startup s(false);
    EXPECT_NEAR(s.SecondsToMenu(), 4.0, 0.05) << "one second, then three";
    EXPECT_EQ(s.ends, 1);
}

TEST(LoadingScreen, ARemoteValueTheBarCannotTakeKeepsTheSceneTime) {
    const ConfigValue bad[] = {ConfigValue(-2.0), ConfigValue(std::string("soon"))};
    const double expected[] = {3.0, 0.0};  // a text that is not a number reads as 0
    for (int i = 0; i < 2; ++i) {
        Startup s(true);
        s.g.t.RunSeconds(1.2);
        s.CompleteFetch({{scenes::kLoadingTimeKey, bad[i]}});
        EXPECT_NEAR(s.SecondsToMenu(), expected[i], 0.05);
    }
}

TEST(LoadingScreen, TheDefaultRunGoesThroughTheLoadingScreenToTheMenu) {
    GameHarness g;
    g.Boot();
    g.t.RunFrames(1);
    EXPECT_EQ(g.t->ActiveScene(), "0_Startup");
    EXPECT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, 60 * 5));
}

}  // namespace
}  // namespace iv
