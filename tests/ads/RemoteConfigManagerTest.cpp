// The remote-configuration module: when it starts, what it hands the client, and how it ends.
#include <gtest/gtest.h>

#include "AdRig.h"
#include "ads/RemoteConfigManager.h"

namespace iv::test {

namespace {
// Adds the remote-configuration module to the ad rig. Module creates only that object; the ad
// manager it waits for has to be made separately with Create.
struct RemoteRig : AdRig {
    FakeRemoteConfig& client() { return *fakes.remoteConfig; }
    RemoteConfigManager& Module(const std::string& name = "RemoteConfigManager") {
        t->RegisterTemplate(name, [](GameObject& o) { o.AddComponent<RemoteConfigManager>(); });
        return *t->Instantiate(name)->GetComponent<RemoteConfigManager>();
    }
    // What the loading screen does once it has its defaults.
    static void RegisterLoadingDefault(RemoteConfigManager& m) {
        m.SetDefault("loading_time", 3.0);
        // Releases a module held at WaitingForDefaults. It is set after the default, so that the
        // values handed to the client already include loading_time.
        m.WaitSetDefaultData = true;
    }
};
}  // namespace

TEST(RemoteConfigModule, WaitsForTheAdLayerAndSixRealSecondsThenFetchesOnceAndNotifiesOnce) {
    RemoteRig rig;
    // 5.0 differs from the registered default of 3.0, so the value read at the end shows that the
    // fetched one took effect.
    rig.client().remoteValues["loading_time"] = 5.0;
    AdsSetting offline;  // without the ad network: ready one real second after creation
    AdManager& ads = rig.Create(offline);
    RemoteConfigManager& remote = rig.Module();
    int notified = 0;
    remote.OnFetchComplete.push_back([&] { ++notified; });
    rig.t->SetTimeScale(0);  // the waits are on real time

    ASSERT_TRUE(rig.t.RunUntil([&] { return ads.CanInitFirebase; }, 70));
    // At 60 frames a second this is 358 frames, two short of six seconds; the four after it make
    // 362, so the first client call must fall in between.
    rig.Frames(6 * 60 - 2);
    EXPECT_TRUE(rig.client().calls.empty()) << "checked before six real seconds had passed";
    rig.Frames(4);
    ASSERT_EQ(rig.client().calls, std::vector<std::string>{"CheckAndFixDependencies"});
    rig.Frames(60);
    EXPECT_TRUE(rig.log().Has("FirebaseInitComplete"));
    EXPECT_EQ(rig.client().calls.size(), 1u) << "no defaults before the loading screen gave its own";
    EXPECT_EQ(remote.stage(), RemoteConfigManager::Stage::WaitingForDefaults);

    RemoteRig::RegisterLoadingDefault(remote);
    ASSERT_TRUE(rig.t.RunUntil([&] { return remote.IsFetchComplete; }, 30));
    // The order matters: the defaults go in before the fetch, and activation comes after it.
    EXPECT_EQ(rig.client().calls,
              (std::vector<std::string>{"CheckAndFixDependencies", "SetDefaults", "Fetch 0", "Activate"}));
    const auto& handed = rig.client().defaultValues();
    ASSERT_TRUE(handed.count("test_android"));
    // Besides the loading screen's default the module hands over one of its own: the ad record,
    // exactly as the store keeps it under AdSetting.
    EXPECT_EQ(std::get<std::string>(handed.at("test_android")), rig.store().GetString("AdSetting"));
    EXPECT_EQ(std::get<double>(handed.at("loading_time")), 3.0);
    EXPECT_TRUE(rig.log().Has("Firebase Fetch Complete"));
    EXPECT_EQ(remote.GetValue("loading_time").DoubleValue(), 5.0);
    rig.Frames(120);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(rig.client().calls.size(), 4u) << "one fetch per run";
}

TEST(RemoteConfigModule, AFailedFetchStillEndsCompleteWithOneNotificationAndTheDefaults) {
    RemoteRig rig;
    rig.client().fetchResult = FetchStatus::Failure;
    // The client has this value but it must not be seen: Activate is absent from the calls below,
    // and GetValue stays at the default 3.0.
    rig.client().remoteValues["loading_time"] = 9.0;
    rig.Create(AdsSetting{});
    RemoteConfigManager& remote = rig.Module();
    // Given up front, so the module need not wait for defaults and can go straight on to the
    // fetch.
    RemoteRig::RegisterLoadingDefault(remote);
    int notified = 0;
    remote.OnFetchComplete.push_back([&] { ++notified; });
    ASSERT_TRUE(rig.t.RunUntil([&] { return remote.IsFetchComplete; }, 60 * 10));
    rig.Frames(30);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(rig.client().calls, (std::vector<std::string>{"CheckAndFixDependencies", "SetDefaults", "Fetch 0"}));
    EXPECT_EQ(remote.GetValue("loading_time").DoubleValue(), 3.0);
}

TEST(RemoteConfigModule, StopsForTheRunWhenTheDependenciesAreMissingOrTheAdLayerNeverGetsReady) {
    {
        RemoteRig rig;
        rig.client().dependencyStatus = DependencyStatus::UnavailableMissing;
        rig.Create(AdsSetting{});
        RemoteConfigManager& remote = rig.Module();
        RemoteRig::RegisterLoadingDefault(remote);
        // Twenty seconds is well past the one second of the ad layer plus the six of the module,
        // so a fetch would have shown by now.
        rig.t.RunSeconds(20);
        EXPECT_TRUE(rig.log().Has("FirebaseInitFalse"));
        EXPECT_EQ(remote.stage(), RemoteConfigManager::Stage::Stopped);
        EXPECT_FALSE(remote.IsFetchComplete);
        EXPECT_EQ(rig.client().calls, std::vector<std::string>{"CheckAndFixDependencies"});
    }
    {
        RemoteRig rig;
        rig.Create(AdRig::Network());  // the network never finishes its start-up
        RemoteConfigManager& remote = rig.Module();
        RemoteRig::RegisterLoadingDefault(remote);
        rig.t.RunSeconds(30);
        // Nothing calls CompleteInitialization on this rig, so the module is still waiting and
        // could go on, unlike the Stopped one above.
        EXPECT_EQ(remote.stage(), RemoteConfigManager::Stage::WaitingForAds);
        EXPECT_TRUE(rig.client().calls.empty());
        EXPECT_FALSE(remote.IsFetchComplete);
    }
}

TEST(RemoteConfigModule, TheFirstInstanceStaysInChargeAndADefaultKeyIsRegisteredOnce) {
    RemoteRig rig;
    RemoteConfigManager& first = rig.Module("First");
    // With a parent above it, the second module's root is Holder and not its own object, which
    // shows how far up the destruction reaches.
    GameObject& parent = rig.t->CreateObject("Holder");
    rig.t->RegisterTemplate("Second", [](GameObject& o) { o.AddComponent<RemoteConfigManager>(); });
    GameObject* second = rig.t->Instantiate("Second", parent);
    ASSERT_NE(second, nullptr);
    rig.Frames(1);
    EXPECT_EQ(RemoteConfigManager::Ins(rig.t.engine()).Get(), &first);
    EXPECT_EQ(rig.t->Find("Holder"), nullptr) << "the second destroys the root of its own hierarchy";

    first.SetDefault("loading_time", 3.0);
    // The second call is ignored and does not overwrite: whoever registers a key first fixes its
    // default, here 3.0.
    first.SetDefault("loading_time", 8.0);
    EXPECT_EQ(std::get<double>(first.defaults.at("loading_time")), 3.0);
    EXPECT_EQ(first.GetValue("loading_time").DoubleValue(), 3.0) << "read before the client has it";
}

}  // namespace iv::test
