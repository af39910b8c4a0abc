// The desktop composition and the small facilities: platform kind, version, data folder, opening
// addresses, quitting, sign-in and vibration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ServicesRig.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DesktopApplication.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/DesktopSignIn.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/PadRumbleVibrator.h"

namespace iv::test {

// Exercises the desktop services as the game sets them up: DesktopServices::Install takes the
// options, creates the data folder and registers a Services system with the engine, or returns
// null with a message. Each test builds a ServicesRig whose engine holds what was installed, and
// the life of that rig decides how long the data folder stays taken. The later tests try the small
// parts by themselves: address checks, file names, sign-in and vibration. Results of sign-in
// arrive through the service queue in a later frame, so those tests run frames before they look.
TEST(DesktopServicesSetUp, PlatformVersionAndDataFolderFollowTheOptions) {
    TempFolder data;
    for (bool dev : {false, true}) {
        ServicesRig rig;
        std::string error;
        // Two levels that nothing in the test creates, so Install has to make both. The second
        // pass finds the folder already there, and can take it because the first pass's rig has
        // ended with its loop body.
        std::string folder = (data.path / "nested" / "save").string();
        Services* s = DesktopServices::Install(rig.engine, {.dataDir = folder, .dev = dev}, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(rig.engine.GetSystem<Services>(), s);
        EXPECT_EQ(s->application().Platform(), dev ? PlatformKind::DesktopEditor : PlatformKind::DesktopPlayer);
        EXPECT_EQ(s->application().VersionText(), IRONVALE_VERSION);
        EXPECT_EQ(s->application().DataFolder(), folder);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_FALSE(s->application().QuitRequested());
        // Quit only raises a request, which is why the test can go on and read it afterwards.
        s->application().Quit();
        EXPECT_TRUE(s->application().QuitRequested());
    }
}

TEST(DesktopServicesSetUp, BadOptionsAreRefusedWithAMessage) {
    TempFolder data;
    data.Write("bad_ads.json", R"({"interstitial": {"fill": "lots"}})");
    struct Case {
        DesktopServiceOptions options;
        const char* mentions;
    };
    // The three refusals are a host name where a numeric address is needed, a member of the wrong
    // type, named by its path in the file, and a file asked for in the options that does not
    // exist.
    for (const Case& c :
         {Case{{.dataDir = data.path.string(), .pingHost = "example.org"}, "IPv4"},
          Case{{.dataDir = data.path.string(), .adsFile = data.File("bad_ads.json")}, "interstitial.fill"},
          Case{{.dataDir = data.path.string(), .adsFile = data.File("none.json")}, "cannot read"}}) {
        ServicesRig rig;
        std::string error;
        EXPECT_FALSE(DesktopServices::Install(rig.engine, c.options, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // A refused install leaves nothing registered, so no half-built set of services can be
        // found through the engine.
        EXPECT_FALSE(rig.engine.GetSystem<Services>());
    }
}

TEST(DesktopServicesSetUp, ADamagedHouseAdFileInTheDataFolderFallsBackToTheBuiltInSettings) {
    TempFolder data;
    // Broken as JSON, but found in the data folder and not named in the options. That makes the
    // difference: a bad adsFile stops the install, this one only loses its settings.
    data.Write("house_ads.json", "{oops");
    ServicesRig rig;
    std::string error;
    Services* s = DesktopServices::Install(rig.engine, {.dataDir = data.path.string()}, error);
    ASSERT_TRUE(s) << error;
    // The cast is unchecked and holds only as long as the desktop install uses HouseAdNetwork for
    // its ads.
    EXPECT_EQ(static_cast<HouseAdNetwork&>(s->ads()).settings().loadDelaySeconds, HouseAdSettings{}.loadDelaySeconds);
    EXPECT_TRUE(std::filesystem::exists(data.File("house_ads.json")));  // left for the player to fix
}

// Two games on one data folder would each write their values over the other's: the second is
// refused while the first runs, and the folder is free again once the first has ended.
TEST(DesktopServicesSetUp, ASecondGameOnTheSameDataFolderIsRefused) {
    TempFolder data;
    std::string error;
    // Held by pointer so that the first game can be ended in the middle of the test, while the
    // folder itself lives on.
    auto first = std::make_unique<ServicesRig>();
    ASSERT_TRUE(DesktopServices::Install(first->engine, {.dataDir = data.path.string()}, error)) << error;
    {
        ServicesRig second;
        EXPECT_FALSE(DesktopServices::Install(second.engine, {.dataDir = data.path.string()}, error));
        EXPECT_NE(error.find("already running"), std::string::npos) << error;
        EXPECT_NE(error.find(data.path.string()), std::string::npos) << error;
        EXPECT_FALSE(second.engine.GetSystem<Services>());
    }
    {
        ServicesRig elsewhere;  // another folder is another game's
        TempFolder other;
        EXPECT_TRUE(DesktopServices::Install(elsewhere.engine, {.dataDir = other.path.string()}, error)) << error;
    }
    // Destroying the rig gives the folder back. Without this the last install would be refused
    // like the second.
    first.reset();
    ServicesRig after;
    EXPECT_TRUE(DesktopServices::Install(after.engine, {.dataDir = data.path.string()}, error)) << error;
}

TEST(DesktopServicesSetUp, TheGameRefusesABadPingHost) {
    TempFolder data;
    // Runs the real game program through the shell. The folder is quoted because a temporary path
    // may hold spaces, and the output is thrown away since only the exit status counts.
    std::string command = std::string(IRONVALE_BINARY) + " --headless --frames 1 --data-dir '" + data.path.string() +
                          "' --ping-host example.org > /dev/null 2>&1";
    int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: first make sure the program ended by
    // itself and not by a signal, then take the code out of it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(WebAddresses, OnlyPlainHttpAddressesAreOpened) {
    struct Case {
        const char* url;
        bool safe;
    };
    // The scheme is matched whatever its case, and a bracketed IPv6 host with a port passes. Other
    // schemes, a missing host, a user part before the host and characters such as spaces,
    // backticks and line breaks are refused.
    for (Case c :
         {Case{"https://example.org/app?id=7", true}, Case{"http://127.0.0.1/ironvale/levels", true},
          Case{"HTTPS://Example.org", true}, Case{"http://[::1]:8080/x", true}, Case{"ftp://example.org", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https://", false},
          Case{"https://a b.org", false}, Case{"https://example.org/\"; rm -rf ~", false},
          Case{"https://example.org/`id`", false}, Case{"https://user@evil.org", false},
          Case{"https://example.org/\n", false}, Case{"--help", false}, Case{"", false}}) {
        EXPECT_EQ(DesktopApplication::IsSafeWebAddress(c.url), c.safe) << c.url;
    }
    DesktopApplication headless(PlatformKind::DesktopPlayer, "", false);
    EXPECT_FALSE(headless.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(headless.OpenURL("https://example.org/store"));  // recorded, not launched
    // The refused file address is not in the list either: only what passed the check is recorded.
    EXPECT_EQ(headless.openedUrls(), std::vector<std::string>{"https://example.org/store"});
}

TEST(DataFolderFiles, OnlyPlainNamesJoinTheFolder) {
    EXPECT_EQ(DataFolder::FileIn("/data", "level.csv"), "/data/level.csv");
    // The empty name, one dot and two dots would mean the folder itself or its parent. A backslash
    // is refused as well as a slash, though it separates folders only on some systems.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_FALSE(DataFolder::FileIn("/data", bad)) << bad;
}

TEST(SignInServices, DesktopFailsLaterAndThePhoneFakeSignsInWhenTold) {
    ServicesRig rig;
    auto fakes = FakeServices::Install(rig.engine, PlatformKind::Android);
    EXPECT_EQ(rig.services().application().Platform(), PlatformKind::Android);

    DesktopSignIn desktop(rig.services().queue());
    Probe desktopResult;
    // Starts as the opposite of the expected answer, so that a false at the end must have come
    // from the callback.
    bool desktopSuccess = true;
    desktop.Authenticate([&](bool ok) {
        desktopResult.Hit(rig);
        desktopSuccess = ok;
    });
    // Authenticate must not answer from inside the call; the answer waits in the queue for the
    // next frame.
    EXPECT_EQ(desktopResult.count, 0);
    rig.Frame();
    desktopResult.ExpectOnceProperly();
    EXPECT_FALSE(desktopSuccess);

    Probe phoneResult;
    bool phoneSuccess = false;
    rig.services().signIn().Authenticate([&](bool ok) {
        phoneResult.Hit(rig);
        phoneSuccess = ok;
    });
    rig.Frames(3);
    // The fake has no timer of its own: however many frames pass, it answers only after Complete.
    EXPECT_EQ(phoneResult.count, 0);
    fakes.signIn->Complete(true, "g-42", "Tanker");
    rig.Frame();
    phoneResult.ExpectOnceProperly();
    EXPECT_TRUE(phoneSuccess);
    EXPECT_EQ(rig.services().signIn().LocalUserId(), "g-42");
    EXPECT_EQ(rig.services().signIn().LocalUserName(), "Tanker");
}

TEST(VibrationServices, FakeRecordsAndDesktopWithoutPadsDoesNothing) {
    ServicesRig rig;
    auto fakes = FakeServices::Install(rig.engine);
    rig.services().vibrator().Vibrate(300);
    rig.services().vibrator().Vibrate(25);
    // Compared as a list, so the order and the number of calls are checked along with the lengths.
    EXPECT_EQ(fakes.vibrator->calls, (std::vector<int64_t>{300, 25}));
    PadRumbleVibrator pads;  // no game-pad subsystem in tests
    pads.Vibrate(300);
    EXPECT_EQ(pads.lastRumbled, 0);
}

}  // namespace iv::test
