// The desktop house-ad network: timing, fill and failures, the full-screen screens with their
// countdowns, rewards only for ads watched to the end, the banner strip and clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "ServicesRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/DesktopApplication.h"
#include "platform/services/HouseAdNetwork.h"

namespace iv::test {

namespace {
// Drives the desktop ad network with short delays and a clock the tests move themselves. A test
// calls Build first, which installs the network among fakes, then loads an ad, lets time pass and
// shows it. Presses are fed through the engine's input as a player's would be, and the results are
// read from the open screen, the banner strip, the addresses recorded by the application and the
// callbacks counted by Probes. The settings here are the base that tests change before Build;
// their waits are chosen to fall just before or after these delays.
HouseAdSettings QuickSettings() {
    HouseAdSettings s;
    s.initDelaySeconds = 0.1;
    s.loadDelaySeconds = 0.5;
    s.interstitial.countdownSeconds = 3;
    s.rewarded.countdownSeconds = 4;
    s.appOpen.countdownSeconds = 2;
    return s;
}
}  // namespace

// The raw pointers are null until Build and then point at objects owned by the Services system,
// which the rig's engine owns. They are good only while the rig lives.
struct HouseAds : ::testing::Test {
    ServicesRig rig;
    Services* services = nullptr;
    DesktopApplication* app = nullptr;
    HouseAdNetwork* ads = nullptr;

    // Services is added to the engine empty and filled at the end, because the network and most of
    // the fakes need its queue when they are made.
    void Build(HouseAdSettings settings = QuickSettings()) {
        services = &rig.engine.AddSystem(std::make_unique<Services>(rig.engine));
        Services::Set set;
        auto desktop = std::make_unique<DesktopApplication>(PlatformKind::DesktopPlayer, "", false);
        // Made with launching turned off: an address that is opened is only recorded, so no test
        // starts a browser.
        app = desktop.get();
        // The network is given a reference to the application, so it must be made before the
        // pointer is moved into the set. Moving the pointer leaves the object where it is, and the
        // reference stays good.
        auto network = std::make_unique<HouseAdNetwork>(rig.engine, services->queue(), *desktop, std::move(settings));
        ads = network.get();
        set.application = std::move(desktop);
        set.ads = std::move(network);
        set.remoteConfig = std::make_unique<FakeRemoteConfig>(services->queue());
        set.signIn = std::make_unique<FakeSignIn>(services->queue());
        set.vibrator = std::make_unique<FakeVibrator>();
        set.connectivity = std::make_unique<FakeConnectivity>(services->queue());
        services->Install(std::move(set));
    }

    // The ad type picks the load call at compile time and the kind argument has no effect; it must
    // be one of the three types below, or nothing is loaded. Gives null when the load fails.
    template <class T>
    std::shared_ptr<T> Loaded(AdKind kind) {
        std::shared_ptr<T> got;
        // Captures the local result by reference, so the answer has to come before this method
        // returns. With a load delay longer than the wait below, the callback would write to a
        // variable that is gone.
        auto take = [&](std::shared_ptr<T> ad, std::optional<AdError>) { got = ad; };
        if constexpr (std::is_same_v<T, InterstitialAd>) ads->LoadInterstitial("full", {}, take);
        if constexpr (std::is_same_v<T, RewardedAd>) ads->LoadRewarded("rv", {}, take);
        if constexpr (std::is_same_v<T, AppOpenAd>) ads->LoadAppOpen("aoa", ScreenOrientation::Portrait, {}, take);
        (void)kind;
        // Just past the load delay of 0.5 seconds. An ad that is already on screen also runs 0.6
        // seconds further in this time.
        rig.Seconds(0.6);
        return got;
    }
    // Puts the pointer down for one frame and lifts it for the next, so each press moves the game
    // two frames on. Tests that compare times have to count these in.
    void Press(float x, float y) {
        rig.clock.Advance(1.0 / 60.0);
        rig.engine.input().BeginFrame();
        rig.engine.input().PointerDown(Pointer::kMouseId, x, y);
        // The engine's frame is run directly here and not through the rig, so the rig's mark for
        // being inside a frame must be set by hand. Callbacks run in this frame would otherwise
        // look as if they came from outside it.
        rig.inFrame = true;
        rig.engine.Frame();
        rig.inFrame = false;
        rig.engine.input().BeginFrame();
        rig.engine.input().PointerUp(Pointer::kMouseId, x, y);
        rig.Frame();
    }
    // Ten pixels in from the button's corner, well clear of its edge.
    void PressClose() { Press(HouseAdScreen::kCloseButton.x + 10, HouseAdScreen::kCloseButton.y + 10); }
    void PressCard() { Press(HouseAdScreen::kCard.x + 100, HouseAdScreen::kCard.y + 100); }
};

TEST_F(HouseAds, LoadsAnswerAfterTheDelayWithTheConfiguredFailures) {
    HouseAdSettings s = QuickSettings();
    // The count runs over the loads of one kind in order: the first two fail and the third gets
    // its ad.
    s.interstitial.failFirst = 2;
    Build(s);

    std::vector<std::string> results;
    Probe probe;
    auto load = [&] {
        ads->LoadInterstitial("full", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            probe.Hit(rig);
            // Turns each answer into one word: "ad" for an ad without an error, the first seven
            // letters of the message for an error, "none" for neither. An ad that came with an
            // error would show as the error.
            results.push_back(ad && !e ? "ad" : e ? e->message.substr(0, 7) : "none");
        });
    };
    // All three are asked for at the same moment and each waits its own 0.5 seconds. Were they
    // served one after another, the last would need 1.5 seconds and be missing below.
    for (int i = 0; i < 3; ++i) load();
    rig.Seconds(0.4);
    EXPECT_TRUE(results.empty()) << "answered before the load delay";
    // Brings the total to 0.6 seconds, past the delay. The answers keep the order of the requests.
    rig.Seconds(0.2);
    EXPECT_EQ(results, (std::vector<std::string>{"Network", "Network", "ad"}));
    EXPECT_EQ(probe.count, 3);
    // Checked over all three answers: callbacks belong on the main thread and inside a frame, so
    // that game code may touch its objects from them.
    EXPECT_FALSE(probe.offMainThread);
    EXPECT_FALSE(probe.outsideFrameLoop);
}

TEST_F(HouseAds, NoFillIsReportedAsAFailureNeverAsAnAd) {
    HouseAdSettings s = QuickSettings();
    // With a fill of 0 no load can succeed, so the outcome does not hang on chance.
    s.rewarded.fill = 0;
    s.banner.fill = 0;
    Build(s);
    std::shared_ptr<RewardedAd> got;
    std::optional<AdError> error;
    ads->LoadRewarded("rv", {}, [&](auto ad, auto e) {
        got = ad;
        error = e;
    });
    auto banner = ads->CreateBanner("b", AdSize{960, 50}, AdPosition::Bottom);
    bool bannerLoaded = false, bannerFailed = false;
    // Both callbacks are set before the load, so that neither answer can be missed.
    banner->onBannerAdLoaded = [&] { bannerLoaded = true; };
    banner->onBannerAdLoadFailed = [&](const AdError&) { bannerFailed = true; };
    banner->LoadAd({});
    rig.Seconds(1);
    EXPECT_FALSE(got);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 3);
    EXPECT_FALSE(bannerLoaded);
    EXPECT_TRUE(bannerFailed);
    EXPECT_FALSE(banner->loaded());
}

TEST_F(HouseAds, InterstitialClosesOnlyAfterItsCountdownAndPausesTheGameMeanwhile) {
    Build();
    ads->SetPauseAppWhileFullScreenAd(true);
    // A known scale to start from: the last check expects this very value back after the pause.
    rig.engine.SetTimeScale(1);
    auto ad = Loaded<InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    Probe closed;
    ad->onAdFullScreenContentClosed = [&] { closed.Hit(rig); };
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    const HouseAdScreen& screen = ads->screen();
    ASSERT_TRUE(screen.IsOpen());
    EXPECT_EQ(screen.kind(), AdKind::Interstitial);
    // The pause stops scaled time, yet the countdown below still runs out, so it must be counted
    // in time that the scale does not touch.
    EXPECT_EQ(rig.engine.time().timeScale, 0);
    EXPECT_FALSE(screen.closeEnabled());
    EXPECT_EQ(screen.CountdownText(), "Close in 3");

    // Neither the button nor the Escape key is a way round the countdown.
    PressClose();
    rig.engine.input().PressKey(Key::Escape);
    rig.Frame();
    EXPECT_TRUE(screen.IsOpen()) << "closed before the countdown ran out";
    // Three full seconds on top of the frames used by the two early attempts, so the countdown of
    // 3 is surely over.
    rig.Seconds(3);
    EXPECT_TRUE(screen.closeEnabled());
    EXPECT_EQ(screen.CountdownText(), "Close");
    PressClose();
    // The second press falls on a screen already told to close. It must not report the close a
    // second time, which the Probe would count.
    PressClose();
    rig.Frames(2);
    EXPECT_FALSE(screen.IsOpen());
    closed.ExpectOnceProperly();
    EXPECT_EQ(rig.engine.time().timeScale, 1);
}

// The card covers the battle's sound as well as its picture: a looping engine hum falls silent
// while it is up and is heard again after it.
TEST_F(HouseAds, TheGamesSoundsFallSilentUnderAFullScreenCardAndComeBackAfter) {
    // A system must be in the engine before the sound source is created, since the test reads what
    // this one mixes.
    auto& audio = rig.engine.AddSystem(std::make_unique<AudioSystem>(rig.engine));
    Build();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "hum";
    clip->sampleRate = AudioSystem::kSampleRate;
    // A tenth of a second at one constant level, looped. With no zero crossings or gaps, any mixed
    // block shows the same peak, whichever part of the clip it falls on.
    clip->samples.assign(AudioSystem::kSampleRate / 10, 0.25f);
    auto& hum = rig.engine.CreateObject("Tank").AddComponent<AudioSource>();
    hum.clip = clip;
    hum.loop = true;
    hum.Play();
    // The loudest sample of the last mixed block, sign ignored. The hum is 0.25, so 0.2 tells it
    // from silence with some room for the mixer's gain.
    auto peak = [&] {
        float p = 0;
        for (float v : audio.LastMix()) p = std::fmax(p, std::fabs(v));
        return p;
    };
    auto ad = Loaded<InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    rig.Frame();
    ASSERT_GT(peak(), 0.2f) << "heard before the card";
    ad->Show();
    rig.Seconds(1);
    EXPECT_EQ(peak(), 0.0f) << "silent under the card";
    EXPECT_TRUE(hum.isPlaying()) << "it plays on unheard";
    // With the second above this makes four, past the countdown of 3, so the press that follows
    // can close the card.
    rig.Seconds(3);
    PressClose();
    rig.Frames(2);
    // An assert, because the sound says nothing about coming back if the card is still up.
    ASSERT_FALSE(ads->screen().IsOpen());
    EXPECT_GT(peak(), 0.2f) << "heard again after it";
}

TEST_F(HouseAds, RewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    Build();
    for (bool watchToTheEnd : {false, true}) {
        SCOPED_TRACE(watchToTheEnd ? "watched" : "closed early");
        auto ad = Loaded<RewardedAd>(AdKind::Rewarded);
        ASSERT_TRUE(ad);
        Probe reward, closed, opened;
        ad->onAdFullScreenContentOpened = [&] { opened.Hit(rig); };
        ad->onAdFullScreenContentClosed = [&] { closed.Hit(rig); };
        ad->Show([&](const Reward&) { reward.Hit(rig); });
        EXPECT_TRUE(ads->screen().closeEnabled());  // the player may give up at any time
        // The rewarded countdown is 4 seconds: 3.5 leaves it unfinished and 4.1 is just past it.
        rig.Seconds(watchToTheEnd ? 4.1 : 3.5);
        PressClose();
        rig.Frames(2);
        opened.ExpectOnceProperly();
        closed.ExpectOnceProperly();
        // Closing early still reports the opening and the close; only the reward is withheld.
        EXPECT_EQ(reward.count, watchToTheEnd ? 1 : 0);
        EXPECT_FALSE(reward.offMainThread || reward.outsideFrameLoop);
        if (watchToTheEnd) {
            // The reward may share the close's frame but not come after it, so a game that acts on
            // the close already knows of the reward. Checked only when there was a reward, as
            // otherwise its frame means nothing.
            EXPECT_LE(reward.frame, closed.frame);
        }
    }
}

TEST_F(HouseAds, AClickOpensTheAddressAndTheAdStaysUp) {
    Build();
    auto ad = Loaded<AppOpenAd>(AdKind::AppOpen);
    ASSERT_TRUE(ad);
    Probe failed;
    ad->onAdFullScreenContentFailed = [&](const AdError&) { failed.Hit(rig); };
    ad->Show();
    EXPECT_EQ(ads->screen().kind(), AdKind::AppOpen);
    PressCard();
    // Without a promotion set, a click goes to the configured address. The list holds it once, so
    // the press and its release make one click.
    EXPECT_EQ(app->openedUrls(), std::vector<std::string>{ads->settings().clickUrl});
    EXPECT_TRUE(ads->screen().IsOpen());

    // A second full-screen ad cannot cover the first.
    auto second = Loaded<InterstitialAd>(AdKind::Interstitial);
    // Loading while another ad is up is allowed; only the showing is refused, and the loaded ad
    // stays good for later.
    EXPECT_FALSE(second->CanShowAd());
    // Destroying the shown ad takes its screen down without a close.
    ad->Destroy();
    EXPECT_FALSE(ads->screen().IsOpen());
    // The way is free at once, with no frame needed in between.
    EXPECT_TRUE(second->CanShowAd());
    // Being taken down by Destroy is not a failure to show, so the failure callback stays silent.
    EXPECT_EQ(failed.count, 0);
}

// The countdown bar reads "Close" or "Reward earned" at its end: a press on it then closes the
// ad, as its words say. Before that it does nothing. It is never a click, so it neither opens the
// click address nor counts toward the click caps that stop the loads for the run.
TEST_F(HouseAds, TheCountdownBarClosesOnceItsCountdownIsOverAndIsNeverAClick) {
    Build();
    const float barX = HouseAdScreen::kCountdownBar.x + 30, barY = HouseAdScreen::kCountdownBar.y + 15;
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Keeps a reference to the shown ad beyond the branch that loaded it. The branch's own
        // pointer ends with its block, long before the countdown does.
        std::shared_ptr<FullScreenAd> ad;
        Probe clicked, closed, reward;
        auto hook = [&](auto shown) {
            // The three ad types do not all offer a click callback. The test inside the generic
            // lambda skips the line for a type without one, where a plain assignment would not
            // compile.
            if constexpr (requires { shown->onAdClicked; }) shown->onAdClicked = [&] { clicked.Hit(rig); };
            shown->onAdFullScreenContentClosed = [&] { closed.Hit(rig); };
            ad = shown;
        };
        if (kind == AdKind::Interstitial) {
            auto a = Loaded<InterstitialAd>(kind);
            ASSERT_TRUE(a);
            hook(a);
            a->Show();
        } else if (kind == AdKind::Rewarded) {
            auto a = Loaded<RewardedAd>(kind);
            ASSERT_TRUE(a);
            hook(a);
            a->Show([&](const Reward&) { reward.Hit(rig); });
        } else {
            auto a = Loaded<AppOpenAd>(kind);
            ASSERT_TRUE(a);
            hook(a);
            a->Show();
        }
        const HouseAdScreen& screen = ads->screen();
        ASSERT_TRUE(screen.IsOpen());
        Press(barX, barY);  // "Close in 3", "Reward in 4": not yet a way out, and not the ad
        rig.Frames(2);
        EXPECT_TRUE(screen.IsOpen());
        // One wait for all three kinds: the longest countdown is 4 seconds, the others 3 and 2.
        rig.Seconds(5.2);
        EXPECT_EQ(screen.CountdownText(), kind == AdKind::Rewarded ? "Reward earned" : "Close");
        Press(barX, barY);
        rig.Frames(2);
        EXPECT_FALSE(screen.IsOpen());
        closed.ExpectOnceProperly();
        EXPECT_EQ(clicked.count, 0);
        // Each pass has its own Probes, so a reward left over from one kind cannot be counted for
        // another.
        EXPECT_EQ(reward.count, kind == AdKind::Rewarded ? 1 : 0);
        // The record is shared by all the passes and is never emptied, so an address opened by any
        // earlier kind would show here too.
        EXPECT_TRUE(app->openedUrls().empty());  // an app-open ad's click shows only here
    }
}

TEST_F(HouseAds, TheInputOfTheFrameThatShowedTheAdIsNotAClick) {
    Build();
    auto ad = Loaded<InterstitialAd>(AdKind::Interstitial);
    Probe clicked;
    ad->onAdClicked = [&] { clicked.Hit(rig); };
    // The game shows the ad from a press on its own button, in the same frame.
    struct Shower : Component {
        std::shared_ptr<InterstitialAd> ad;
        void Update() override {
            // Any pointer counts, wherever it is, so the press on the card's place below also
            // serves as the press on the game's button.
            if (ad && engine().input().pointers.size()) {
                ad->Show();
                // Lets go of its own reference so that the ad is shown once; the test's pointer
                // keeps the ad alive.
                ad.reset();
            }
        }
    };
    auto& object = rig.engine.CreateObject("shower");
    auto* shower = &object.AddComponent<Shower>();
    shower->ad = ad;
    // A frame without a pointer: the component is running and has shown nothing yet.
    rig.Frame();
    // This press makes the game show the ad and lies where the card then appears. Neither it nor
    // its release one frame later may reach the card.
    PressCard();
    rig.Frames(2);
    EXPECT_TRUE(ads->screen().IsOpen());
    EXPECT_EQ(clicked.count, 0);
    // The card is open before this press begins, so this one is a true click.
    PressCard();
    rig.Frames(2);
    clicked.ExpectOnceProperly();
}

TEST_F(HouseAds, BannerIsAStripAtTheBottomWhileShownAndLoaded) {
    Build();
    auto banner = ads->CreateBanner("banner", AdSize::AnchoredAdaptive(960, 540, ScreenOrientation::Landscape),
                                    AdPosition::Bottom);
    Probe loaded, clicked;
    banner->onBannerAdLoaded = [&] { loaded.Hit(rig); };
    banner->onAdClicked = [&] { clicked.Hit(rig); };
    banner->LoadAd({});
    // Show may come before the load is answered. The strip appears by itself once both have
    // happened.
    banner->Show();
    const HouseBannerStrip& strip = ads->bannerStrip();
    EXPECT_FALSE(strip.Visible()) << "visible before it loaded";
    rig.Seconds(0.6);
    loaded.ExpectOnceProperly();
    ASSERT_TRUE(strip.Visible());
    ScreenRect r = strip.Rect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 960);
    // Screen y runs downwards, so the strip's bottom edge is the screen's height.
    EXPECT_EQ(r.y + r.h, 540);
    Press(480, 540 - r.h / 2);
    rig.Frame();
    clicked.ExpectOnceProperly();
    EXPECT_EQ(app->openedUrls().size(), 1u);
    // Not checked at once: a click counted here would make the total below 3 and not 2.
    Press(480, 100);  // above the strip
    // The banner's own size is thinner than a finger (49 pixels here); the strip is drawn and
    // answers at 62, no more and no less.
    EXPECT_LT(banner->size().height, HouseBannerStrip::kFingerPixels);
    EXPECT_EQ(r.h, HouseBannerStrip::kFingerPixels);
    EXPECT_EQ(strip.HitArea().y, r.y);
    EXPECT_EQ(strip.HitArea().h, r.h);
    // The strip runs from 478 to 540, so this is 480. At its own 49 pixels the banner would begin
    // at 491 and miss the press, which proves that the taller area answers.
    Press(480, r.y + 2);  // the strip's top edge
    rig.Frame();
    EXPECT_EQ(clicked.count, 2);
    // At 476, two pixels outside. The count stays, so the area is not stretched beyond what is
    // drawn.
    Press(480, r.y - 2);  // just above it: the screen's
    rig.Frame();
    EXPECT_EQ(clicked.count, 2);
    banner->Hide();
    EXPECT_FALSE(strip.Visible());
    // Hiding stops the presses as well as the drawing: the spot that was a click before is now the
    // game's.
    Press(480, 540 - r.h / 2);
    rig.Frame();
    EXPECT_EQ(clicked.count, 2);
}

// The game's own ads lead into the game: they promote the player's next level and a click
// takes the player to it, never to a browser, and not out of a battle.
TEST_F(HouseAds, CardsAndTheBannerPromoteTheNextLevelAndAClickOpensItInTheGame) {
    Build();
    int next = 12;
    bool inBattle = false;
    std::vector<int> opened;
    // The three functions give the level to promote, whether it may be opened now, and the opening
    // itself. They capture by reference, so later changes to next and inBattle are seen without
    // setting the promotion again.
    ads->SetPromotion(
        HousePromotion{[&] { return next; }, [&] { return !inBattle; }, [&](int level) { opened.push_back(level); }});
    auto ad = Loaded<InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    Probe clicked, closed;
    ad->onAdClicked = [&] { clicked.Hit(rig); };
    ad->onAdFullScreenContentClosed = [&] { closed.Hit(rig); };
    ad->Show();
    EXPECT_EQ(ads->screen().promotedLevel(), 12);
    // The total must be that of all levels, 175; a card that counted to 35 would be caught here.
    EXPECT_EQ(ads->screen().Body().find("of 35"), std::string::npos);
    EXPECT_NE(ads->screen().Body().find("level 12 of 175"), std::string::npos) << ads->screen().Body();

    inBattle = true;
    PressCard();
    EXPECT_TRUE(ads->screen().IsOpen()) << "a battle is not thrown away for an ad";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(clicked.count, 0) << "nor is the press counted as a click";
    inBattle = false;
    PressCard();
    rig.Frames(2);
    // Exactly one opening: the press made during the battle was dropped, not kept until the battle
    // was over.
    EXPECT_EQ(opened, std::vector<int>{12});
    EXPECT_FALSE(ads->screen().IsOpen()) << "the card gives way to the level's page";
    clicked.ExpectOnceProperly();
    closed.ExpectOnceProperly();
    EXPECT_TRUE(app->openedUrls().empty()) << "never a browser";

    // Changed after the promotion was set, so the banner's text proves that the level is asked for
    // anew.
    next = 40;
    auto banner = ads->CreateBanner("banner", AdSize::AnchoredAdaptive(960, 540, ScreenOrientation::Landscape),
                                    AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    rig.Seconds(0.6);
    const HouseBannerStrip& strip = ads->bannerStrip();
    ASSERT_TRUE(strip.Visible());
    EXPECT_EQ(strip.Text(), "IRONVALE  -  175 levels, one eagle. Level 40 is next!");
    // A narrower strip (the tall screen) keeps the name and the level before it cuts at a word.
    const std::pair<size_t, const char*> fits[] = {{60, "IRONVALE  -  175 levels, one eagle. Level 40 is next!"},
                                                   {40, "IRONVALE  -  Level 40 is next!"},
                                                   {30, "IRONVALE  -  Level 40 is next!"},
                                                   {26, "IRONVALE  -  Level 40 is"},
                                                   {5, "IRONV"}};
    // The full line is 53 characters and fits in 60. At 40 the middle part goes, leaving 30, which
    // still fits in exactly 30. At 26 the last word no longer fits and 24 remain. At 5 not even
    // the first word fits, so the name itself is cut.
    for (const auto& [room, line] : fits) EXPECT_EQ(strip.TextFitting(room), line) << room;
    Press(480, 540 - strip.Rect().h / 2);
    // The banner obeys the same promotion as the card: its click opens level 40 and no address.
    EXPECT_EQ(opened, (std::vector<int>{12, 40}));
    EXPECT_TRUE(app->openedUrls().empty());
}

TEST_F(HouseAds, InitialisationAndInspectorAnswerLater) {
    Build();
    Probe init, inspector;
    ads->Initialize([&](const InitializationStatus& s) {
        init.Hit(rig);
        EXPECT_TRUE(s.ready);
    });
    ads->OpenAdInspector([&](const std::optional<AdError>& e) {
        inspector.Hit(rig);
        EXPECT_FALSE(e);
    });
    // Neither may answer from inside its call. The sum is 0 only if both counts are.
    EXPECT_EQ(init.count + inspector.count, 0);
    // Past the initialisation delay of 0.1 seconds, which is long enough for the inspector's
    // answer too.
    rig.Seconds(0.2);
    init.ExpectOnceProperly();
    inspector.ExpectOnceProperly();
}

TEST(HouseAdSettingsFile, ReadsMembersAndRejectsBadOnesByName) {
    std::string error;
    auto s = HouseAdSettings::Parse(
        R"({"loadDelaySeconds": 0, "rewarded": {"fill": 0.5, "failFirst": 2, "countdownSeconds": 1}})", error);
    ASSERT_TRUE(s) << error;
    // Zero is a proper delay and must not be taken for a missing value.
    EXPECT_EQ(s->loadDelaySeconds, 0);
    EXPECT_EQ(s->rewarded.fill, 0.5);
    EXPECT_EQ(s->rewarded.failFirst, 2);
    // Not mentioned in the text: what a file leaves out keeps its built-in value, even beside a
    // section that is given.
    EXPECT_EQ(s->interstitial.countdownSeconds, 5);
    struct Bad {
        const char* text;
        const char* mentions;
    };
    // Each message names the member at fault by its path. An unknown name such as "fil" is an
    // error and not ignored, so a misspelt setting is noticed. The click address is held to web
    // addresses here already, before any ad can use it.
    for (Bad b : {Bad{"{", "JSON"}, Bad{"[]", "JSON object"}, Bad{R"({"fil": 1})", "\"fil\""},
                  Bad{R"({"banner": {"fill": 2}})", "banner.fill"},
                  Bad{R"({"appOpen": {"failFirst": -1}})", "appOpen.failFirst"},
                  Bad{R"({"loadDelaySeconds": "soon"})", "loadDelaySeconds"}, Bad{R"({"clickUrl": 5})", "clickUrl"},
                  Bad{R"({"clickUrl": "javascript:void"})", "clickUrl"},
                  Bad{R"({"clickUrl": "file:///etc/passwd"})", "clickUrl"},
                  Bad{R"({"clickUrl": "http://x.org/a b"})", "clickUrl"}}) {
        SCOPED_TRACE(b.text);
        // Emptied before each case, so a message left by the one before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(HouseAdSettings::Parse(b.text, error));
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

}  // namespace iv::test
