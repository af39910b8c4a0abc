// The desktop remote-configuration client reading remote_config.json, and the scripted fake.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesRig.h"
#include "platform/services/LocalRemoteConfig.h"

namespace iv::test {

// Members are built top to bottom and destroyed in reverse, so the services go into an engine that
// already exists and leave before it does. TempFolder takes its name from the running test, which
// gives each test here its own data folder.
struct LocalRemote : ::testing::Test {
    ServicesRig rig;
    TempFolder data;
    // This has to run before the first Client() call, because Client() takes its queue from the
    // installed services.
    FakeServices fakes = FakeServices::Install(rig.engine);

    // Every call builds a new client over the same data folder, so a second call within one test
    // stands for a restart that sees what the first client kept there.
    std::unique_ptr<LocalRemoteConfig> Client(const std::string& file = "") {
        return std::make_unique<LocalRemoteConfig>(rig.services().queue(), rig.engine.time(), data.path.string(), file,
                                                   0.25);
    }
    // Fetch, then activate when it succeeded; returns the fetch status.
    FetchStatus FetchAndActivate(LocalRemoteConfig& c) {
        // The callbacks write to locals by reference, so the frames that deliver them have to run
        // before this helper returns. Seconds(0.3) gives 18 frames, from 0.3 * 60 + 0.5 cut to a
        // whole number.
        bool fetched = false;
        c.Fetch(0, [&] { fetched = true; });
        rig.Seconds(0.3);
        EXPECT_TRUE(fetched);
        // After a failed fetch nothing is activated, so a test can call Activate itself and look
        // at that case alone.
        if (c.LastFetchStatus() == FetchStatus::Success) {
            bool activated = false;
            c.Activate([&](bool) { activated = true; });
            rig.Seconds(0.3);
            EXPECT_TRUE(activated);
        }
        return c.LastFetchStatus();
    }
};

TEST_F(LocalRemote, RunsTheWholeSequenceAndReadsDefaultsUntilActivation) {
    data.Write("remote_config.json", R"({"LoadingTime": 4.5, "test_android": {"IsUseAdmob": true}, "Greeting": "hi"})");
    auto client = Client();
    Probe dependency, defaults, fetch, activate;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    client->CheckAndFixDependencies([&](DependencyStatus s) {
        dependency.Hit(rig);
        status = s;
    });
    // No frame has run yet, so a count above 0 would mean the answer came from inside the call
    // itself.
    EXPECT_EQ(dependency.count, 0);
    rig.Seconds(0.3);
    dependency.ExpectOnceProperly();
    EXPECT_EQ(status, DependencyStatus::Available);

    // One default is a number and the other is text, so the later read of "Other" as 7.0 also
    // covers conversion from a string.
    client->SetDefaults({{"LoadingTime", 3.0}, {"Other", std::string("7")}}, [&] { defaults.Hit(rig); });
    rig.Seconds(0.3);
    defaults.ExpectOnceProperly();
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 3.0);

    client->Fetch(0, [&] { fetch.Hit(rig); });
    EXPECT_EQ(client->LastFetchStatus(), FetchStatus::Pending);
    rig.Seconds(0.3);
    fetch.ExpectOnceProperly();
    EXPECT_EQ(client->LastFetchStatus(), FetchStatus::Success);
    // Fetched is not active: reads still give the defaults.
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 3.0);
    EXPECT_EQ(client->GetValue("LoadingTime").source(), ValueSource::Default);

    bool changed = false;
    client->Activate([&](bool c) {
        activate.Hit(rig);
        changed = c;
    });
    // Calling Activate is not enough: the new value shows only after frames have run, and until
    // then reads give the default 3.0.
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 3.0);
    rig.Seconds(0.3);
    activate.ExpectOnceProperly();
    EXPECT_TRUE(changed);
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 4.5);
    EXPECT_EQ(client->GetValue("LoadingTime").source(), ValueSource::Remote);
    EXPECT_EQ(client->GetValue("LoadingTime").StringValue(), "4.5");
    // A nested object is served as compact JSON text, so the space after the colon in the file is
    // gone.
    EXPECT_EQ(client->GetValue("test_android").StringValue(), R"({"IsUseAdmob":true})");
    EXPECT_EQ(client->GetValue("Other").DoubleValue(), 7.0);  // a default the file does not have
    // "hi" is no number and reads as 0.0, while a key with neither a fetched value nor a default
    // reports Static.
    EXPECT_EQ(client->GetValue("Greeting").DoubleValue(), 0.0);
    EXPECT_EQ(client->GetValue("Missing").source(), ValueSource::Static);
    EXPECT_EQ(client->GetValue("Missing").StringValue(), "");

    // A restart keeps what was activated, even with the file gone.
    std::filesystem::remove(data.File("remote_config.json"));
    // This client gets no defaults and fetches nothing, so 4.5 can only come from the copy kept in
    // the data folder.
    auto restarted = Client();
    EXPECT_EQ(restarted->GetValue("LoadingTime").DoubleValue(), 4.5);
}

TEST_F(LocalRemote, MissingOrMalformedFilesAreFailedFetchesWithAClearMessage) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* mentions;
    };
    // The rounds share one data folder. That works because no round activates anything; a
    // succeeding case added here would leave a kept copy for the rounds after it.
    for (Case c :
         {Case{"missing", nullptr, "not found"}, Case{"not json", "{\"LoadingTime\": ", "malformed: not valid JSON"},
          Case{"not an object", "[1, 2]", "malformed: must be a JSON object"},
          Case{"null value", R"({"LoadingTime": null})", "\"LoadingTime\" is null"}}) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there only returns false, so the first round passes through
        // here too.
        std::filesystem::remove(data.File("remote_config.json"));
        if (c.text) data.Write("remote_config.json", c.text);
        auto client = Client();
        client->SetDefaults({{"LoadingTime", 3.0}}, nullptr);
        rig.Seconds(0.3);
        EXPECT_EQ(FetchAndActivate(*client), FetchStatus::Failure);
        EXPECT_NE(client->LastFetchError().find(c.mentions), std::string::npos) << client->LastFetchError();
        EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 3.0);
        // Activating after a failure changes nothing.
        bool changed = true;
        // The flag starts as true, so finding it false proves both that the callback ran and that
        // it reported no change.
        client->Activate([&](bool ch) { changed = ch; });
        rig.Seconds(0.3);
        EXPECT_FALSE(changed);
        EXPECT_EQ(client->GetValue("LoadingTime").source(), ValueSource::Default);
    }
}

TEST_F(LocalRemote, GivenFileAndCacheExpiry) {
    data.Write("elsewhere.json", R"({"LoadingTime": 2})");
    auto client = Client(data.File("elsewhere.json"));
    ASSERT_EQ(FetchAndActivate(*client), FetchStatus::Success);
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 2);

    data.Write("elsewhere.json", R"({"LoadingTime": 9})");
    bool done = false;
    // Only about 0.6 seconds of rig time have passed since the last fetch, far below 3600. The
    // call still ends in Success, but the file's new 9 is not picked up and 2 stays.
    client->Fetch(3600, [&] { done = true; });  // fresh enough: no new read
    rig.Seconds(0.3);
    ASSERT_TRUE(done);
    EXPECT_EQ(client->LastFetchStatus(), FetchStatus::Success);
    client->Activate(nullptr);
    rig.Seconds(0.3);
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 2);
    ASSERT_EQ(FetchAndActivate(*client), FetchStatus::Success);  // expiry 0 always reads
    EXPECT_EQ(client->GetValue("LoadingTime").DoubleValue(), 9);
}

TEST_F(LocalRemote, ADamagedKeptCopyIsSetAsideAndTheClientStartsFromDefaults) {
    // The broken copy has to be in place before the client is built, since the checks follow
    // construction with no frame or fetch between.
    data.Write("remote_config_active.json", "{broken");
    auto client = Client();
    EXPECT_EQ(client->GetValue("LoadingTime").source(), ValueSource::Static);
    EXPECT_TRUE(std::filesystem::exists(data.File("remote_config_active.json.damaged")));
}

TEST_F(LocalRemote, AForgottenValueIsGoneFromWhatTheNextRunReads) {
    // 1e39 is beyond the largest float, about 3.4e38, but fits a double, so the fetch accepts it.
    data.Write("remote_config.json", R"({"loading_time": 1e39, "Greeting": "hi"})");
    auto client = Client();
    ASSERT_EQ(FetchAndActivate(*client), FetchStatus::Success);
    // Forget takes effect at once; no frame runs before the next check.
    client->Forget("loading_time");
    EXPECT_EQ(client->GetValue("loading_time").source(), ValueSource::Static);
    // The first client is destroyed before the next one starts, so the next can only know what was
    // left on disk.
    client.reset();
    auto nextRun = Client();
    EXPECT_EQ(nextRun->GetValue("loading_time").source(), ValueSource::Static) << "not kept for a later start";
    EXPECT_EQ(nextRun->GetValue("Greeting").StringValue(), "hi") << "the other values are kept";
}

TEST(RemoteValueText, ConvertsBetweenTextAndNumbers) {
    struct Case {
        ConfigValue value;
        std::string text;
        double number;
    };
    // The whole text has to be a number: "12.5s" gives 0 rather than 12.5. A whole double prints
    // without a fraction, 3.0 as "3".
    for (const Case& c :
         {Case{3.0, "3", 3}, Case{0.25, "0.25", 0.25}, Case{std::string("12.5"), "12.5", 12.5},
          Case{std::string("12.5s"), "12.5s", 0}, Case{std::string(""), "", 0}, Case{std::string("true"), "true", 0}}) {
        RemoteValue v(c.value, ValueSource::Remote);
        EXPECT_EQ(v.StringValue(), c.text);
        EXPECT_EQ(v.DoubleValue(), c.number) << c.text;
    }
}

TEST(FakeRemote, RecordsTheOrderOfUseAndAnswersAsScripted) {
    ServicesRig rig;
    auto fakes = FakeServices::Install(rig.engine);
    FakeRemoteConfig& remote = *fakes.remoteConfig;
    remote.remoteValues = {{"LoadingTime", 5.0}};
    remote.holdAnswers = true;
    bool fetched = false;
    // Fetch is called from the SetDefaults callback, so it cannot start until that answer is
    // delivered. This is why one answer is held after two frames, and why release and frame are
    // needed twice: first for the defaults, then for the fetch.
    remote.SetDefaults({{"LoadingTime", 3.0}}, [&] { remote.Fetch(0, [&] { fetched = true; }); });
    rig.Frames(2);
    EXPECT_EQ(remote.HeldCount(), 1u);
    remote.ReleaseHeld();
    rig.Frame();
    remote.ReleaseHeld();
    rig.Frame();
    EXPECT_TRUE(fetched);
    EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::Success);
    EXPECT_EQ(remote.GetValue("LoadingTime").DoubleValue(), 3.0);  // not active yet
    remote.holdAnswers = false;
    remote.Activate(nullptr);
    rig.Frame();
    EXPECT_EQ(remote.GetValue("LoadingTime").DoubleValue(), 5.0);
    // The fetch entry carries its expiry argument, so a changed expiry would fail here as well as
    // a changed order.
    EXPECT_EQ(remote.calls, (std::vector<std::string>{"SetDefaults", "Fetch 0", "Activate"}));
}

}  // namespace iv::test
