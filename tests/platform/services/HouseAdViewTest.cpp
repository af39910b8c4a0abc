// The house ads as the player sees them: each full-screen kind's card over the dimmed game, its
// close button changing when the countdown ends, the banner strip at the bottom, and the game
// under them taking none of their presses. With IRONVALE_ADSHOTS=<folder> the tests also write
// a screenshot of each ad there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ServicesRig.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DesktopApplication.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/HouseAdView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiWorld.h"

namespace iv::test {

namespace {
constexpr Rgba kGameColour{96, 120, 72, 255};
const ScreenRect kCard = HouseAdScreen::kCard;
const ScreenRect kClose = HouseAdScreen::kCloseButton;
}  // namespace

struct AdLook : ::testing::Test {
    ServicesRig rig;
    HouseAdNetwork* ads = nullptr;
    RenderSystem* render = nullptr;
    EventSystem* events = nullptr;
    GameObject* gameButton = nullptr;
    int gameClicks = 0;
    std::vector<std::string> log;

    void SetUp() override {
        Engine& engine = rig.engine;
        auto& services = engine.AddSystem(std::make_unique<Services>(engine));
        HouseAdSettings settings;
        settings.initDelaySeconds = 0.1;
        settings.loadDelaySeconds = 0.2;
        settings.interstitial.countdownSeconds = 3;
        settings.rewarded.countdownSeconds = 5;
        settings.appOpen.countdownSeconds = 2;
        auto app = std::make_unique<DesktopApplication>(PlatformKind::DesktopPlayer, "", false);
        auto network = std::make_unique<HouseAdNetwork>(engine, services.queue(), *app, settings);
        ads = network.get();
        Services::Set set;
        set.application = std::move(app);
        set.ads = std::move(network);
        set.remoteConfig = std::make_unique<FakeRemoteConfig>(services.queue());
        set.signIn = std::make_unique<FakeSignIn>(services.queue());
        set.vibrator = std::make_unique<FakeVibrator>();
        set.connectivity = std::make_unique<FakeConnectivity>(services.queue());
        services.Install(std::move(set));
        render = &engine.AddSystem(std::make_unique<RenderSystem>(engine));
        events = &engine.AddSystem(std::make_unique<EventSystem>(engine));
        ASSERT_NE(HouseAdView::Install(engine), nullptr);
        BuildGameScreen();
        ads->Initialize([](const InitializationStatus&) {});
        Seconds(0.2);
    }

    // What the ads cover: a screen-wide button of the game with a few of the battle's pictures.
    void BuildGameScreen() {
        Engine& engine = rig.engine;
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>().sortingOrder = 100;  // above every other canvas, still under the ads
        GameObject& backdrop = engine.CreateObject("Backdrop", &canvas);
        backdrop.AddComponent<RectTransform>().size = {960, 540};
        auto& ground = backdrop.AddComponent<UIRawImage>();
        ground.color = Color::FromBytes(kGameColour.r, kGameColour.g, kGameColour.b);
        ground.raycastTarget = false;
        // The button is see-through, so its hover and press tints do not change the picture.
        gameButton = &engine.CreateObject("GameButton", &canvas);
        gameButton->AddComponent<RectTransform>().size = {960, 540};
        gameButton->AddComponent<UIRawImage>().color = Color::Clear();
        gameButton->AddComponent<UIButton>().onClick.AddListener([this] { ++gameClicks; });
        auto& recorder = gameButton->AddComponent<EventRecorder>();
        recorder.log = &log;
        const std::pair<const char*, Vec2> art[] = {{"player_c1_up_0", {-300, -150}},
                                                    {"enemy_t2_up_0", {300, 150}},
                                                    {"eagle", {0, -120}},
                                                    {"tile_armor", {-380, 200}}};
        for (auto& [name, at] : art) {
            GameObject& o = engine.CreateObject(name, &backdrop);
            o.SetLocalPosition({at.x, at.y, 0});
            o.AddComponent<RectTransform>().size = {64, 64};
            auto& image = o.AddComponent<UIImage>();
            image.sprite = render->sprites().Find(name);
            image.raycastTarget = false;
        }
    }

    // Input written before a frame counts for it; its edges clear after it. Four frames a second
    // are plenty for countdowns and keep the software renderer's work small.
    void Frame(double dt = 0.25) {
        rig.clock.Advance(dt);
        rig.engine.Frame();
        rig.engine.input().BeginFrame();
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 4 + 0.5); i < n; ++i) Frame();
    }

    Rgba Pixel(float x, float y) const {
        const Framebuffer& f = render->frame();
        const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba CloseFrameInk() const { return Pixel(kClose.x + 1, kClose.y + kClose.h / 2); }

    // Loads and shows one ad of the kind; the frame after shows it.
    std::shared_ptr<FullScreenAd> Open(AdKind kind) {
        std::shared_ptr<FullScreenAd> got;
        auto take = [&](auto ad, std::optional<AdError>) { got = ad; };
        if (kind == AdKind::Interstitial) ads->LoadInterstitial("full", {}, take);
        if (kind == AdKind::Rewarded) ads->LoadRewarded("rv", {}, take);
        if (kind == AdKind::AppOpen) ads->LoadAppOpen("aoa", ScreenOrientation::Landscape, {}, take);
        Seconds(0.5);
        if (!got) return nullptr;
        if (kind == AdKind::Interstitial) static_cast<InterstitialAd&>(*got).Show();
        if (kind == AdKind::Rewarded) static_cast<RewardedAd&>(*got).Show([](const Reward&) {});
        if (kind == AdKind::AppOpen) static_cast<AppOpenAd&>(*got).Show();
        Frame();
        return got;
    }
    void Press(float x, float y) {
        rig.engine.input().PointerDown(Pointer::kMouseId, x, y);
        Frame();
        rig.engine.input().PointerUp(Pointer::kMouseId, x, y);
        Frame();
    }
    void Shot(const std::string& name) const {
        const char* folder = std::getenv("IRONVALE_ADSHOTS");
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(PngWriter::Write(render->frame(), std::string(folder) + "/" + name + ".png", error)) << error;
    }
};

TEST_F(AdLook, EachFullScreenKindDrawsItsCardOverTheDimmedGame) {
    struct Case {
        AdKind kind;
        const char* shot;
        double countdown;
        bool closableAtOnce;
    };
    for (const Case& c : {Case{AdKind::Interstitial, "interstitial", 3, false},
                          Case{AdKind::Rewarded, "rewarded", 5, true}, Case{AdKind::AppOpen, "app_open", 2, false}}) {
        SCOPED_TRACE(c.shot);
        ASSERT_EQ(Pixel(20, 20), kGameColour);
        auto ad = Open(c.kind);
        ASSERT_NE(ad, nullptr);
        ASSERT_TRUE(ads->screen().IsOpen());

        // The game shows through, darkened, around the card; the game's topmost canvas is hidden
        // under the card; the card's gold frame is there.
        Rgba dimmed = Pixel(20, 300);
        EXPECT_LT(dimmed.g, kGameColour.g / 2);
        EXPECT_GT(dimmed.g, 0);
        EXPECT_NE(Pixel(kCard.x + 20, kCard.y + 200), kGameColour);
        Rgba frame = Pixel(kCard.x + 1, kCard.y + kCard.h / 2);
        EXPECT_GT(frame.r, 200);
        EXPECT_GT(frame.g, 140);

        // The countdown bar grows while the ad runs.
        const float barX = kCard.x + 175, barY = kCard.y + kCard.h - 52;
        const Rgba barBefore = Pixel(barX, barY);
        Seconds(1);
        EXPECT_EQ(CloseFrameInk(), c.closableAtOnce ? HouseAdView::kCloseEnabledInk : HouseAdView::kCloseDisabledInk);
        EXPECT_NE(Pixel(barX, barY), barBefore);
        Shot(c.shot);

        Seconds(c.countdown);
        EXPECT_EQ(CloseFrameInk(), HouseAdView::kCloseEnabledInk);
        Press(kClose.x + 20, kClose.y + 20);
        EXPECT_FALSE(ads->screen().IsOpen());
        EXPECT_EQ(Pixel(kCard.x + 20, kCard.y + 200), kGameColour);
        EXPECT_EQ(Pixel(20, 300), kGameColour);
    }
}

TEST_F(AdLook, BannerStripLiesAtTheBottomWhileShown) {
    auto banner = ads->CreateBanner("banner", AdSize::AnchoredAdaptive(960, 540, ScreenOrientation::Landscape),
                                    AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    Seconds(0.1);
    EXPECT_EQ(Pixel(480, 530), kGameColour) << "not loaded yet";
    Seconds(0.3);
    const ScreenRect strip = ads->bannerStrip().Rect();
    ASSERT_TRUE(ads->bannerStrip().Visible());
    EXPECT_GT(strip.h, 20);
    EXPECT_LT(strip.h, 100);
    EXPECT_NE(Pixel(480, strip.y + strip.h - 2), kGameColour);
    Rgba edge = Pixel(480, strip.y);
    EXPECT_GT(edge.r, 200);
    EXPECT_EQ(Pixel(480, strip.y - 1), kGameColour) << "a thin strip, not a cover";
    Shot("banner");

    // A full-screen ad covers the strip; the strip comes back when it closes.
    auto ad = Open(AdKind::Rewarded);
    EXPECT_LT(Pixel(480, strip.y + strip.h - 2).g, kGameColour.g / 2);
    Press(kClose.x + 20, kClose.y + 20);
    EXPECT_NE(Pixel(480, strip.y + strip.h - 2), kGameColour);

    banner->Hide();
    Frame();
    EXPECT_EQ(Pixel(480, strip.y + strip.h - 2), kGameColour);
    banner->Show();
    Frame();
    EXPECT_NE(Pixel(480, strip.y + strip.h - 2), kGameColour);
    banner->Destroy();
    Frame();
    EXPECT_EQ(Pixel(480, strip.y + strip.h - 2), kGameColour);
}

TEST_F(AdLook, TheGameUnderAFullScreenAdTakesNoneOfItsInput) {
    events->SetSelectedGameObject(gameButton);
    // A finger held on the game (a stick, a fire button) when the ad comes up is let go unclicked.
    rig.engine.input().PointerDown(1, 300, 300);
    Frame();
    ASSERT_NE(Open(AdKind::Interstitial), nullptr);
    Frame();
    rig.engine.input().PointerUp(1, 300, 300);
    Frame();
    EXPECT_EQ(gameClicks, 0);
    log.clear();

    Press(kCard.x + 100, kCard.y + 100);  // a click on the ad
    Press(kClose.x + 20, kClose.y + 20);  // too early to close
    rig.engine.input().PressKey(Key::Enter);
    Frame();
    rig.engine.input().ReleaseKey(Key::Enter);
    Seconds(3);
    Press(kClose.x + 20, kClose.y + 20);  // closes: the game under the X must not hear it
    EXPECT_FALSE(ads->screen().IsOpen());
    EXPECT_EQ(gameClicks, 0);
    // Once the ad is gone the mouse is over the game again; nothing else reached it.
    for (const std::string& event : log) EXPECT_EQ(event, "GameButton enter -1");
    EXPECT_EQ(static_cast<DesktopApplication&>(rig.services().application()).openedUrls().size(), 1u);

    Press(kClose.x + 20, kClose.y + 20);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdLook, APressOnTheBannerIsTheBannersOnly) {
    auto banner = ads->CreateBanner("banner", AdSize{960, 50}, AdPosition::Bottom);
    int bannerClicks = 0;
    banner->onAdClicked = [&] { ++bannerClicks; };
    banner->LoadAd({});
    banner->Show();
    Seconds(0.4);
    Press(480, 520);
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(gameClicks, 0);
    Press(480, 485);  // above the 50-pixel strip, but within a finger's 62 of the edge: the banner's
    EXPECT_EQ(bannerClicks, 2);
    EXPECT_EQ(gameClicks, 0);
    Press(480, 470);
    EXPECT_EQ(gameClicks, 1);
    banner->Hide();
    Frame();
    Press(480, 520);
    EXPECT_EQ(gameClicks, 2);
    EXPECT_EQ(bannerClicks, 2);
}

}  // namespace iv::test
