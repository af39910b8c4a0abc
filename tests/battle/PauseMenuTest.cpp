// The pause menu: the 2 s and 0.5 s guards, Escape and its stand-ins, the menu button, the
// interstitial before the menu, what hides and shows, and leaving the level as lost.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/ClassicPlayerMove.h"
#include "enemies/ClassicNPCController.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/InterstitialAd.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/EnemyTemplates.h"

namespace iv::test {

namespace {
// Neither lookup is checked, so the battle scene has to be loaded and its GameManager tagged
// before this is called.
ClassicMenuInGame& MenuOf(BattleWorld& w) { return *w->FindWithTag("GameManager")->GetComponent<ClassicMenuInGame>(); }

// The key is down for exactly one frame. No frame runs after the release, so the caller's next
// frame is the first to see the key up.
void Tap(BattleWorld& w, Key key) {
    w->input().PressKey(key);
    w.Frame();
    w->input().ReleaseKey(key);
}

// Escape that pauses: the ad layer answers a frame later (no interstitial is loaded here), and
// then the menu is up.
void PauseTap(BattleWorld& w) {
    Tap(w, Key::Escape);
    w.Frame();
}

// Runs until this much level time has passed since the battle loaded.
void UntilLevelTime(BattleWorld& w, double seconds) {
    // At least this much, since the condition is tested against whole frames. The cap of 60 * 60 =
    // 3600 frames is a minute of play at 60 frames a second.
    w.FramesUntil([&] { return w->time().timeSinceLevelLoad() >= seconds; }, 60 * 60);
}

// Both halves matter: while an interstitial is up the clock already stands at 0 but the pause flag
// is still false, and that does not count as paused.
bool Paused(BattleWorld& w) { return w.run().pause && w->time().timeScale == 0; }

// Not the negation of Paused: during the wait for an interstitial both are false, so tests name
// the state they expect.
bool Running(BattleWorld& w) { return !w.run().pause && w->time().timeScale == 1; }

// Pointer events are given in screen coordinates, so the centre of the control's canvas frame is
// converted first.
Vec2 ScreenOf(const GameObject& o) { return UIFrame::CanvasToScreen(RectTransform::FrameOf(o).CanvasCenter()); }
}  // namespace

TEST(PauseMenu, EscapeIsIgnoredInTheFirstTwoSecondsAndWithinHalfASecondOfTheLastToggle) {
    BattleWorld w;
    ClassicMenuInGame& menu = MenuOf(w);
    UntilLevelTime(w, 1);
    Tap(w, Key::Escape);
    EXPECT_TRUE(Running(w)) << "1 s into the level";
    UntilLevelTime(w, 3);
    PauseTap(w);
    ASSERT_TRUE(Paused(w)) << "3 s into the level";
    // Kept to show later that the clock did not move during the pause and that it picks up from
    // the same value.
    const double pausedAt = w->time().time;
    EXPECT_TRUE(menu.menuCanvas->activeSelf());
    EXPECT_EQ(EventSystem::Of(w.engine())->currentSelectedGameObject(), menu.continueButton.Get());
    EXPECT_FALSE(menu.gameMenuButton->activeSelf());
    EXPECT_FALSE(menu.activeJoystick->activeSelf());

    w.Seconds(0.3);
    Tap(w, Key::Escape);
    EXPECT_TRUE(Paused(w)) << "0.3 s after the pause";
    EXPECT_EQ(w->time().time, pausedAt) << "the game clock stands";
    // 0.3 + 0.4 = 0.7 s since the pause, but just 0.4 s since the refused Escape. The resume
    // therefore also shows that a refused press does not start the half second again.
    w.Seconds(0.4);
    // One frame is enough here, unlike in PauseTap: resuming asks the ad layer for nothing.
    Tap(w, Key::Escape);
    ASSERT_TRUE(Running(w)) << "0.7 s after the pause";
    EXPECT_FALSE(menu.menuCanvas->activeSelf());
    EXPECT_TRUE(menu.gameMenuButton->activeSelf());
    EXPECT_TRUE(menu.activeJoystick->activeSelf());
    EXPECT_EQ(EventSystem::Of(w.engine())->currentSelectedGameObject(), menu.activeJoystick.Get());
    w.Seconds(0.5);
    EXPECT_GT(w->time().time, pausedAt + 0.4);
}

TEST(PauseMenu, APadsBackOrBThePhonesBackKeyAndTheMenuButtonPauseToo) {
    BattleWorld w;
    ClassicMenuInGame& menu = MenuOf(w);
    UntilLevelTime(w, 2.5);
    // Each call first waits 0.6 s to get past the half-second guard, then runs two frames, which
    // suits a pause as well as a resume. The press stays down on return, so pad buttons are
    // released by the caller before the next step.
    auto toggleTo = [&](auto press, bool paused, const char* what) {
        w.Seconds(0.6);
        press();
        w.Frame();
        w.Frame();  // a pause's menu comes with the ad layer's answer
        EXPECT_EQ(Paused(w), paused) << what;
    };
    toggleTo([&] { w->input().PressPad(PadButton::Back); }, true, "pad Back");
    w->input().ReleasePad(PadButton::Back);
    toggleTo([&] { w->input().PressPad(PadButton::B); }, false, "pad B");
    w->input().ReleasePad(PadButton::B);
    toggleTo([&] { w->input().backKeyPressed = true; }, true, "phone back key");
    toggleTo([&] { w->input().backKeyPressed = true; }, false, "phone back key again");
    w.Seconds(0.6);
    // Each button's place is read while that button is showing: this one during play, the continue
    // button below once the menu is up.
    const Vec2 button = ScreenOf(*menu.gameMenuButton);
    // Down and Up carry the same pointer id, which makes them one click.
    w.Down(7, button);
    w.Up(7, button);
    w.Frame();
    EXPECT_TRUE(Paused(w)) << "the on-screen menu button";
    w.Seconds(0.6);
    const Vec2 resume = ScreenOf(*menu.continueButton);
    w.Down(7, resume);
    w.Up(7, resume);
    // No frame runs between Up and this check, so the click must have resumed the game by the time
    // Up returns.
    EXPECT_TRUE(Running(w)) << "the continue button";
}

TEST(PauseMenu, TheClockStopsAtOnceAndTheMenuWaitsForTheInterstitialToClose) {
    BattleWorld w;
    ClassicMenuInGame& menu = MenuOf(w);
    ASSERT_TRUE(AdManager::Ins(w.engine())) << "the start-up scene's ad layer";
    FakeAdNetwork& network = *w.services().ads;
    network.CompleteInitialization();
    w.Seconds(0.1);  // the layer starts and asks for its interstitial
    // Fill hands an ad to a request that is already waiting, so the order is initialization, a
    // moment for the layer to ask, then this.
    auto ad = network.Fill<InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    UntilLevelTime(w, 2.5);
    Tap(w, Key::Escape);
    w.Frame();
    ASSERT_EQ(network.Showing(), ad) << "the interstitial is up";
    EXPECT_EQ(w->time().timeScale, 0) << "the clock stops with the request";
    const double stoppedAt = w->time().time;
    // The in-between state: time scale 0 with the pause flag still down, until the ad closes.
    EXPECT_FALSE(w.run().pause);
    EXPECT_FALSE(menu.menuCanvas->activeSelf()) << "not before the interstitial has closed";

    // While it is up, Escape neither resumes nor shows the menu.
    w.Seconds(0.7);
    // The 0.7 s before this press outlasts the half-second guard, so it is the open interstitial
    // that holds Escape back.
    Tap(w, Key::Escape);
    w.Seconds(2);
    EXPECT_EQ(w->time().timeScale, 0);
    EXPECT_EQ(w->time().time, stoppedAt);
    EXPECT_FALSE(menu.menuCanvas->activeSelf());
    EXPECT_TRUE(menu.waitingForAd);

    ad->RaiseClosed();
    w.Frame();
    w.Frame();
    EXPECT_TRUE(Paused(w));
    EXPECT_TRUE(menu.menuCanvas->activeSelf());
    EXPECT_EQ(EventSystem::Of(w.engine())->currentSelectedGameObject(), menu.continueButton.Get());
}

TEST(PauseMenu, AnAdOverTheBattleKeepsEscapeAndALeftBattleLeavesTheClockRunning) {
    BattleWorld w;
    UntilLevelTime(w, 2.5);
    EventSystem::Of(w.engine())->inputCaptured = true;  // a full-screen ad is up
    Tap(w, Key::Escape);
    EXPECT_TRUE(Running(w)) << "the key closes the ad, it does not pause";
    EventSystem::Of(w.engine())->inputCaptured = false;
    // This follows the captured Escape without a 0.6 s wait, so a press that went to the ad must
    // not count as a toggle.
    PauseTap(w);
    ASSERT_TRUE(Paused(w));
    w->LoadScene("4_Score");  // the game-over hand-off comes while the menu is up
    w.Frame();
    EXPECT_EQ(w->ActiveScene(), "4_Score");
    // The scene was left with the time scale at 0 and the flag set; both have to be reset, or the
    // score scene would stand still.
    EXPECT_TRUE(Running(w));
}

TEST(PauseMenu, ExitRightAfterOpeningLeavesRunningAndCountsTheLevelLost) {
    BattleWorld w;
    ClassicMenuInGame& menu = MenuOf(w);
    UntilLevelTime(w, 2.5);
    PauseTap(w);
    ASSERT_TRUE(Paused(w));
    w.Seconds(0.2);
    // Called 0.2 s after the pause, inside the half-second guard, which must hold back toggles but
    // not the exit. The clock and the lost flag change within the call, the scene one frame later.
    menu.ExitToMainMenuButton();
    EXPECT_TRUE(Running(w));
    EXPECT_TRUE(w.battle().gameOver);
    w.Frame();
    EXPECT_EQ(w->ActiveScene(), "4_Score");
}

TEST(PauseMenu, EscapeLeavesAnOpenBonusShopAloneAndResumingWithoutTheEagleKeepsThePanelHidden) {
    BattleWorld w;
    ClassicMenuInGame& menu = MenuOf(w);
    UntilLevelTime(w, 2.5);
    // A bare object with this name is enough to stand for the open shop.
    GameObject& shop = w->CreateObject("BonusShop(Clone)");
    Tap(w, Key::Escape);
    EXPECT_TRUE(Running(w)) << "the shop has the back key";
    // Removed at once rather than at the end of a frame, so the later PauseTap finds no shop.
    w->DestroyImmediate(shop);

    GameObject& panel = w->CreateObject("Buttons");
    // A plain object takes the panel's place, so its active state shows directly what the menu
    // does to it.
    menu.bonusPanel = panel;
    w.Seconds(0.6);
    PauseTap(w);
    EXPECT_FALSE(panel.activeSelf());
    // With the eagle inactive, the resume must leave the panel as the pause left it, hidden.
    w->FindWithTag("Gerb")->SetActive(false);
    w.Seconds(0.6);
    Tap(w, Key::Escape);
    ASSERT_TRUE(Running(w));
    EXPECT_FALSE(panel.activeSelf()) << "no eagle, no consumables";
}

TEST(PauseMenu, TheTanksEngineFallsSilentWhilePausedAndStandsStill) {
    BattleWorld w;
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    auto* engineSound = move.GetComponent<AudioSource>();
    ASSERT_TRUE(engineSound->isPlaying());
    w.Seconds(0.6);
    w->input().PressKey(Key::Escape);
    // Up goes down in the same frame as Escape and is never released, so the held key must do
    // nothing during the pause and drive the tank once the game resumes.
    w->input().PressKey(Key::Up);
    w.Frame();
    w->input().ReleaseKey(Key::Escape);
    // Read after the pausing frame, so any movement within that frame does not count against the
    // pause.
    const Vec3 at = move.Position();
    w.Seconds(1);
    EXPECT_EQ(move.Position().y, at.y) << "input does not move a paused tank";
    EXPECT_FALSE(engineSound->isPlaying());
    Tap(w, Key::Escape);
    EXPECT_TRUE(engineSound->isPlaying());
    w.Seconds(0.5);
    EXPECT_GT(move.Position().y, at.y);
}

TEST(PauseMenu, NothingFiresWhileTheGameStandsAndALostBattleKeepsItsControlsHidden) {
    BattleWorld w;
    w.WaitForActivePlayer();
    w.ClearMap();
    GameObject& enemy = w.Place(scenes::kEnemyTankTemplate, {0, -6});
    enemy.GetComponent<ClassicNPCController>()->typeNPC = EnemyType::FastBullet;
    // The enemy was placed by hand, so the battle's count of enemies on the map is raised by hand
    // to match.
    w.battle().nowNPCOnTheMap += 1;
    w.Seconds(1.5);                                            // past its spawn phase
    enemy.GetComponent<ClassicNPCController>()->classNPC = 3;  // no one-bullet limit
    w.Seconds(0.6);
    PauseTap(w);
    ASSERT_TRUE(Paused(w));
    auto bullets = [&] { return w->FindGameObjectsWithTag("Bullet").size(); };
    // Counted after the pause has begun: shots already in flight stay in the number, and five
    // seconds with fire held must neither add nor remove one.
    const size_t before = bullets();
    w->input().PressKey(Key::Space);
    w.Seconds(5);
    w->input().ReleaseKey(Key::Space);
    EXPECT_EQ(bullets(), before) << "no shot hangs at a muzzle";
    Tap(w, Key::Escape);
    ASSERT_TRUE(Running(w));

    ClassicMenuInGame& menu = MenuOf(w);
    // Hides the joystick, as the next line makes sure. The resume below must then bring back the
    // menu button alone, where an ordinary resume shows both.
    w->FindWithTag("GameManager")->GetComponent<ClassicGame>()->GameOver(5);
    ASSERT_FALSE(menu.activeJoystick->activeSelf());
    w.Seconds(0.6);
    PauseTap(w);
    w.Seconds(0.6);
    Tap(w, Key::Escape);
    ASSERT_TRUE(Running(w));
    EXPECT_FALSE(menu.activeJoystick->activeSelf()) << "the lost tank answers no controls";
    EXPECT_TRUE(menu.gameMenuButton->activeSelf());
}

// The window losing the focus (or being minimised) is the desktop's going to the background: the
// battle stands in its menu while the player is away and after they come back, until they resume.
TEST(PauseMenu, LosingTheFocusPausesWithoutAnInterstitialAndTheBattleWaitsForThePlayer) {
    struct Case {
        const char* name;
        double awayAt;  // level time
        bool interstitialLoaded;
    };
    for (const Case& c : {Case{"in the first two seconds: as soon as a pause may come", 1, false},
                          Case{"mid-battle, an interstitial loaded", 4, true}}) {
        SCOPED_TRACE(c.name);
        BattleWorld w;
        ClassicMenuInGame& menu = MenuOf(w);
        FakeAdNetwork& network = *w.services().ads;
        network.CompleteInitialization();
        w.Seconds(0.1);
        if (c.interstitialLoaded) {
            ASSERT_TRUE(network.Fill<InterstitialAd>(AdKind::Interstitial));
        }
        UntilLevelTime(w, c.awayAt);
        w->input().AppAway();
        w.Frame();
        // For the first case this runs from 1 s to just past the two-second guard, where the
        // delayed pause is due. In the second case the level is already past 4 s, so the pause
        // must come within the few frames around this line.
        UntilLevelTime(w, 2.05);
        w.Frame();
        ASSERT_TRUE(Paused(w)) << "away";
        // This counts most in the second case, where an interstitial is loaded and a pause by
        // Escape would have shown it.
        EXPECT_EQ(network.Showing(), nullptr) << "no ad for an empty room";
        EXPECT_TRUE(menu.menuCanvas->activeSelf());
        const double stoppedAt = w->time().time;
        w.Seconds(10);
        w->input().AppBack();
        w.Seconds(5);
        EXPECT_TRUE(Paused(w)) << "back: the battle waits in its menu";
        EXPECT_EQ(w->time().time, stoppedAt) << "the game clock stood all along";
        Tap(w, Key::Escape);
        EXPECT_TRUE(Running(w)) << "the player resumes";
        // One second outlasts the half-second guard, so a leftover request from the time away
        // would have paused the battle again by now.
        w.Seconds(1);
        EXPECT_TRUE(Running(w)) << "the focus is back: nothing pauses again";
    }
}

}  // namespace iv::test
