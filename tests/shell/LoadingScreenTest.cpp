// The loading screen with the start-up scene's own ad layer: the bar's two parts, the loading
// time the remote configuration holds (3 s with ads removed), the first-open window ending it
// early, one end-of-loading event whatever ends it, a wait for the fetch that never holds a start
// long, and an end even without the ad layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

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

struct Startup {
    GameHarness g;
    int ends = 0;
    double timeout = 0;

    // `remembered`: a loading time the client activated in an earlier run.
    explicit Startup(std::optional<ConfigValue> remembered = std::nullopt, bool withAdLayer = true) {
        if (remembered) {
            FakeRemoteConfig& client = *g.fakes.remoteConfig;
            client.remoteValues = {{scenes::kLoadingTimeKey, *remembered}};
            client.Fetch(0, nullptr);
            client.Activate(nullptr);
            g.t.RunFrames(2);
        }
        g.Boot();
        if (!withAdLayer)
            for (const char* module : {"AdManager", "RemoteConfigManager"}) g.t->DestroyImmediate(*g.t->Find(module));
        screen().onEndLoading.AddListener([this] { ++ends; });
        timeout = screen().fetchTimeoutSeconds;
    }
    LoadingUIController& screen() { return *g.t->Find("LoadingScreen")->GetComponent<LoadingUIController>(); }
    float Fill() { return screen().loadingBarFill->fillAmount; }
    double Now() { return g.t->time().realtimeSinceStartup; }
    // Seconds from now until the menu is loaded, or -1.
    double SecondsToMenu(int maxFrames = 60 * 30) {
        const double start = Now();
        if (!g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, maxFrames)) return -1;
        return Now() - start;
    }
};

TEST(LoadingScreen, TheFirstFifthThenTheLoadingTimeTheClientHolds) {
    Startup s(5.0);
    s.g.t.RunFrames(1);
    RemoteConfigManager& config = *RemoteConfigManager::Ins(s.g.t.engine());
    EXPECT_TRUE(config.WaitSetDefaultData);
    ASSERT_EQ(config.defaults.count(scenes::kLoadingTimeKey), 1u);
    EXPECT_EQ(std::get<double>(config.defaults.at(scenes::kLoadingTimeKey)), 3.0) << "its default is its own time";
    s.g.t.RunSeconds(1);
    EXPECT_FLOAT_EQ(s.Fill(), 0.2f);
    s.g.t.RunSeconds(s.timeout - 0.1);
    EXPECT_FLOAT_EQ(s.Fill(), 0.2f) << "waiting for the fetch";
    EXPECT_FALSE(config.IsFetchComplete);
    s.g.t.RunSeconds(0.1 + 2.5);
    EXPECT_GT(s.Fill(), 0.45f);
    EXPECT_LT(s.Fill(), 0.75f) << "halfway through the five seconds of the earlier fetch, eased";
    EXPECT_NEAR(s.SecondsToMenu(), 2.5, 0.05);
    EXPECT_EQ(s.ends, 1);
    ASSERT_TRUE(AdManager::Ins(s.g.t.engine()));
    EXPECT_TRUE(AdManager::Ins(s.g.t.engine())->ShowFirstOpen) << "a full bar closes the first-open window";
}

TEST(LoadingScreen, AFetchThatCompletesWhileTheBarWaitsIsTakenAtOnce) {
    Startup s(4.0);
    s.g.t.RunSeconds(1.5);
    RemoteConfigManager::Ins(s.g.t.engine())->IsFetchComplete = true;
    EXPECT_NEAR(s.SecondsToMenu(), 4.0, 0.05);
}

TEST(LoadingScreen, WithAdsRemovedTheMainPartTakesThreeSeconds) {
    for (double remote : {0.5, 3.0, 9.0}) {
        Startup s(remote);
        StoreSystem::Of(s.g.t.engine())->SetInt("RemoveAds", 1);
        s.g.t.RunSeconds(1.02 + s.timeout);
        EXPECT_NEAR(s.SecondsToMenu(), 3.0, 0.05) << "remote " << remote;
        EXPECT_EQ(s.ends, 1);
    }
}

TEST(LoadingScreen, TheFirstOpenWindowEndingEndsTheLoadingAtOnceAndOnce) {
    Startup s(8.0);
    s.g.t.RunSeconds(1.02 + s.timeout + 1);
    ASSERT_EQ(s.g.t->ActiveScene(), "0_Startup");
    AdManager::Ins(s.g.t.engine())->ShowFirstOpen = true;  // an app-open ad has been shown
    EXPECT_NEAR(s.SecondsToMenu(), 1.0 / 60, 1e-6) << "on the next update of the bar";
    EXPECT_EQ(s.ends, 1);
}

TEST(LoadingScreen, WindowAndFullBarInTheSameUpdateStillEndOnce) {
    Startup s(0.0);  // the bar fills in its first update
    s.g.t.RunSeconds(1.02 + s.timeout - 0.05);
    AdManager::Ins(s.g.t.engine())->ShowFirstOpen = true;
    EXPECT_GE(s.SecondsToMenu(), 0);
    EXPECT_EQ(s.ends, 1);
}

TEST(LoadingScreen, NoStartWaitsLongOnTheRemoteConfiguration) {
    Startup s;  // nothing fetched before: the scene's three seconds
    const double toMenu = s.SecondsToMenu();
    EXPECT_NEAR(toMenu, 1 + s.timeout + 3, 0.1);
    EXPECT_LT(toMenu, 6.5) << "the menu and its opening are up within 8 s of the start";
}

TEST(LoadingScreen, WithoutTheAdLayerTheBarEndsWithItsOwnTime) {
    Startup s(std::nullopt, false);
    EXPECT_NEAR(s.SecondsToMenu(), 4.0, 0.05) << "one second, then three";
    EXPECT_EQ(s.ends, 1);
}

// A loading time the bar cannot take (say a day, or beyond a float) would hold every start on
// this screen: it is bounded to 0 ... 30 s, and a value outside is told in one line, not taken,
// and dropped from the client, so no later start reads it either.
TEST(LoadingScreen, ARemoteValueTheBarCannotTakeKeepsTheSceneTime) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ConfigValue value;
        double seconds;
        bool refused;
    };
    const Case cases[] = {
        {"huge", 1e39, 3, true},
        {"a day", 86400.0, 3, true},
        {"just over", 30.5, 3, true},
        {"overflowing", inf, 3, true},
        {"negative", -2.0, 3, true},
        {"negative overflowing", -inf, 3, true},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 3, true},
        {"huge as text", std::string("1e39"), 3, true},
        {"the longest", 30.0, 30, false},
        {"none", 0.0, 0, false},
        {"a text", std::string("soon"), 0, false},  // a text reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Startup s(c.value);
        float taken = -1;
        s.screen().onEndLoading.AddListener([&] { taken = s.screen().timeLoad; });
        ::testing::internal::CaptureStderr();
        s.g.t.RunSeconds(1.02 + s.timeout);
        const double toMenu = s.SecondsToMenu(60 * 40);
        std::string told;
        std::istringstream all(::testing::internal::GetCapturedStderr());
        for (std::string line; std::getline(all, line);)
            if (line.find("loading time") != std::string::npos) told += line + "\n";
        EXPECT_NEAR(toMenu, c.seconds, 0.05);
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), c.refused ? 1 : 0) << told;
        EXPECT_FLOAT_EQ(taken, static_cast<float>(c.seconds)) << "never kept on the screen";
        const RemoteValue kept = s.g.fakes.remoteConfig->GetValue(scenes::kLoadingTimeKey);
        EXPECT_EQ(kept.source() == ValueSource::Remote, !c.refused) << "dropped from the client";
    }
}

// The fetch of this start ends after the screen has gone (it takes some seven seconds): a value
// out of range that it brings is told and dropped then, not kept for the next start.
TEST(LoadingScreen, AnOutOfRangeValueFetchedAfterTheScreenIsNotKept) {
    Startup s;
    s.g.fakes.remoteConfig->remoteValues = {{scenes::kLoadingTimeKey, 86400.0}};
    ::testing::internal::CaptureStderr();
    EXPECT_NEAR(s.SecondsToMenu(), 1 + s.timeout + 3, 0.1);
    AdManager::Ins(s.g.t.engine())->CanInitFirebase = true;  // the ad layer is ready now: the fetch starts
    const auto fetched = [&s] {
        const RemoteConfigManager* config = RemoteConfigManager::Ins(s.g.t.engine()).Get();
        return config && config->IsFetchComplete;
    };
    s.g.t.RunUntil(fetched, 60 * 20);
    s.g.t.RunFrames(2);
    const std::string told = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(fetched());
    EXPECT_NE(told.find("remote loading time 86400 s is out of range"), std::string::npos) << told;
    EXPECT_NE(s.g.fakes.remoteConfig->GetValue(scenes::kLoadingTimeKey).source(), ValueSource::Remote);
}

}  // namespace
}  // namespace iv
