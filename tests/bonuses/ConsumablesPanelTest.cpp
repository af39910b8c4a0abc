// The battle's consumables panel: the balances it shows, every consumable after a video watched
// to the end, what a video closed early or a missing ad layer gives (nothing), the continue of a
// lost battle and its cost, the shortcuts, and opening the shop over the battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdManager.h"
#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "bonuses/BonusShop.h"
#include "bonuses/ClassicBonusPanel.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/render/Animator.h"
#include "platform/services/RewardedAd.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace iv::test {

namespace {
// A battle whose ad layer is up, so a rewarded video can be loaded and watched.
struct Panel {
    BattleWorld w;
    explicit Panel(BattleOptions options = {}) : w(options) {
        w.services().ads->CompleteInitialization();
        w.Seconds(0.1);
    }
    ClassicBonusPanel& panel() { return *w->FindIncludingInactive("Buttons")->GetComponent<ClassicBonusPanel>(); }
    UserProfileModule& profile() { return *w->Find("_UserProfile")->GetComponent<UserProfileModule>(); }
    ClassicGame& game() { return *w->Find("GameManager")->GetComponent<ClassicGame>(); }
    // A video loaded and ready to be shown.
    std::shared_ptr<RewardedAd> Ready() {
        auto video = w.services().ads->Fill<RewardedAd>(AdKind::Rewarded);
        w.Frame();
        return video;
    }
    // Asks for the consumable and watches its video to the end (or closes it early).
    void Watch(const std::string& bonus, bool toTheEnd = true) {
        auto video = Ready();
        panel().ActivateBonus(bonus);
        ASSERT_EQ(w.services().ads->Showing(), video) << bonus;
        if (toTheEnd) video->RaiseUserEarnedReward(Reward{});
        video->RaiseClosed();
        w.Frame();
        w.Frame();
    }
    // Sounds of that clip just started on a channel ("Audio_World", "Audio_General").
    int Sounds(const std::string& channel, const std::string& clip) {
        int n = 0;
        for (auto* s : w->FindObjectsOfType<AudioSource>())
            n += s->gameObject().name == channel + "(Clone)" && s->clip && s->clip->name == clip &&
                 !s->gameObject().IsBeingDestroyed();
        return n;
    }
    // The last tank lost: the battle is over unless a continue comes.
    void LoseTheLastTank() {
        w.WaitForActivePlayer();
        w.run().playerLife = 0;
        w.PlayerMove()->DestroyObject();
        w.Frame();
        ASSERT_TRUE(w.battle().gameOver);
    }
    std::string Text(const char* object) { return w->Find(object)->GetComponent<UIText>()->text; }
    int LifeButtonState() { return w->Find("BonusPanel_Live")->GetComponent<Animator>()->GetInteger("animationState"); }
};
}  // namespace

TEST(ConsumablesPanel, ShowsTheFourStoredBalancesAndKeepsEveryButtonPressableAtZero) {
    Panel p;
    p.profile().purchaseBalanceLife = 4;
    p.profile().purchaseBalanceStars = 0;
    p.profile().purchaseBalanceShields = 12;
    // A balance below zero is a real state: a continue taken with no stored life leaves -1. The
    // text must show it with its sign, not clamped to 0.
    p.profile().purchaseBalanceShovels = -1;
    // The balances were written straight into the profile, so the panel is told to refresh before
    // its texts are read.
    p.panel().BonusPanelUpdate();
    EXPECT_EQ(p.Text("BonusPanel_Live_Count"), "4");
    EXPECT_EQ(p.Text("BonusPanel_Star_Count"), "0");
    EXPECT_EQ(p.Text("BonusPanel_Shield_Count"), "12");
    EXPECT_EQ(p.Text("BonusPanel_Shovel_Count"), "-1");
    EXPECT_TRUE(p.w->Find("BonusPanel_Star")->GetComponent<UIButton>()->Interactable());
    // The stored stars, shields and shovels are shown, never spent.
    p.w.WaitForActivePlayer();
    // With zero stars in stock the video alone pays for the star: the class goes from 1 to 2 and
    // the balance stays at 0.
    p.Watch("Star");
    EXPECT_EQ(p.profile().purchaseBalanceStars, 0);
    EXPECT_EQ(p.w.run().playerClass, 2);
}

TEST(ConsumablesPanel, EachConsumableTakesEffectOnceItsVideoIsWatchedToTheEnd) {
    struct Case {
        const char* bonus;
        int classBefore;
        int classAfter;
        const char* sound;  // on the world channel; empty: none
    };
    // A star adds one class up to the top, 5, so 4 becomes 5 and 5 stays 5. The Gun row asks for a
    // name that has no effect here: its video is shown like the others, but class, lives, shield
    // and shovel stay as they were and neither sound plays.
    const Case cases[] = {{"Star", 1, 2, "sndTank_Upgrade"},
                          {"Star", 4, 5, "sndTank_Upgrade"},
                          {"Star", 5, 5, ""},  // at the top nothing happens, not even the sound
                          {"Shield", 1, 1, "sndTank_Upgrade"},
                          {"Shovel", 1, 1, "sndTank_Upgrade"},
                          {"Live", 1, 1, "sndBonus_Life"},
                          {"Gun", 1, 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bonus) + " at class " + std::to_string(c.classBefore));
        // A new battle for each row, so that a shield, a shovel or a sound from one row cannot
        // satisfy or spoil the checks of the next.
        Panel p;
        ClassicPlayerMove& move = p.w.WaitForActivePlayer(true);
        p.w.run().playerClass = c.classBefore;
        // Read before the video, because the expected count is relative: one more for Live,
        // unchanged for the rest.
        const int lives = p.w.run().playerLife;
        p.Watch(c.bonus);
        EXPECT_EQ(p.w.run().playerClass, c.classAfter);
        if (c.classAfter != c.classBefore) {
            // Expected for both rows that raise the class, 1 to 2 and 4 to 5: the faster bullet
            // belongs to every class reached by a star here, not just the first step.
            EXPECT_FLOAT_EQ(move.bulletSpeed, 25.5f);
            // The tens digit is the class, capped at 4, and the 1 is the direction part. Class 2
            // gives 21, while class 5 gives 41, the same picture as class 4.
            EXPECT_EQ(move.GetComponent<Animator>()->GetInteger("intTankState"), 10 * std::min(c.classAfter, 4) + 1);
        }
        // Comparing with a bool checks both sides at once: the shield is up after Shield and stays
        // down after each other consumable. The shovel line below works the same way.
        EXPECT_EQ(move.GetComponent<Shield>()->shieldEnable, std::string(c.bonus) == "Shield");
        EXPECT_EQ(p.w.battle().shovelBonusEnable, std::string(c.bonus) == "Shovel");
        const bool life = std::string(c.bonus) == "Live";
        EXPECT_EQ(p.w.run().playerLife, lives + (life ? 1 : 0));
        if (life) {
            EXPECT_EQ(p.Text("Player1LivesPanel"), std::to_string(lives + 1));
        }
        // An empty expected sound equals neither clip name, so such a row demands silence from
        // both. Wrapping the name in std::string compares the text and not the pointers.
        for (const char* clip : {"sndTank_Upgrade", "sndBonus_Life"})
            EXPECT_EQ(p.Sounds("Audio_World", clip), std::string(clip) == c.sound ? 1 : 0) << clip;
        EXPECT_EQ(EventSystem::Of(p.w.engine())->currentSelectedGameObject(), p.w.Player())
            << "the keys go back to the tank";
    }
}

// A battle of two: each player's four buttons are on their half of the screen and act on that
// player, on both shapes; a lost battle continues with the tank of the player who asked.
TEST(ConsumablesPanel, EachPlayersButtonsActOnThePlayerOfTheirHalf) {
    for (bool tall : {false, true}) {
        Panel p({.players = 2});
        // Every new engine starts wide: the phone turns upright as the battle begins.
        Screen::SetPortrait(tall);
        p.w.Frame();
        ASSERT_EQ(Screen::Width(), tall ? 540 : 960);
        Engine& e = p.w.engine();
        ASSERT_TRUE(p.w.FramesUntil(
            [&] {
                for (int player = 1; player <= 2; ++player) {
                    ClassicPlayerMove* m = ClassicPlayerMove::MoveOf(e, player);
                    if (!m || m->spawnState || m->GetComponent<Shield>()->shieldEnable) return false;
                }
                return true;
            },
            60 * 10));
        p.profile().purchaseBalanceStars = 7;
        p.panel().BonusPanelUpdate();
        EXPECT_EQ(p.Text("BonusPanel2_Star_Count"), "7");
        // Taps the button where the controls list says it is and watches the video to the end.
        auto tap = [&](const std::string& name) {
            const std::vector<ControlArea> controls = EventSystem::Of(e)->Controls();
            auto it =
                std::find_if(controls.begin(), controls.end(), [&](const ControlArea& c) { return c.name == name; });
            ASSERT_NE(it, controls.end()) << name;
            // Each player's buttons lie on their half of the screen.
            const float x = static_cast<float>(it->area.x) + static_cast<float>(it->area.w) * 0.5f;
            const float y = static_cast<float>(it->area.y) + static_cast<float>(it->area.h) * 0.5f;
            EXPECT_EQ(x < static_cast<float>(Screen::Width()) / 2, name.rfind("BonusPanel_", 0) == 0) << name;
            auto video = p.Ready();
            p.w.Down(9, {x, y});
            p.w.Up(9, {x, y});
            ASSERT_EQ(p.w.services().ads->Showing(), video) << name;
            video->RaiseUserEarnedReward(Reward{});
            video->RaiseClosed();
            p.w.Frame();
            p.w.Frame();
        };
        RunState& run = p.w.run();
        tap("BonusPanel2_Star");
        EXPECT_EQ(run.player2Class, 2);
        EXPECT_EQ(run.playerClass, 1);
        tap("BonusPanel_Star");
        EXPECT_EQ(run.playerClass, 2);
        EXPECT_EQ(run.player2Class, 2);
        tap("BonusPanel2_Live");
        EXPECT_EQ(run.player2Life, 3);
        EXPECT_EQ(run.playerLife, 2);
        tap("BonusPanel2_Shield");
        EXPECT_TRUE(ClassicPlayerMove::MoveOf(e, 2)->GetComponent<Shield>()->shieldEnable);
        EXPECT_FALSE(ClassicPlayerMove::MoveOf(e, 1)->GetComponent<Shield>()->shieldEnable);

        // Both out: player 2's life button continues the battle with player 2's tank.
        run.playerLife = run.player2Life = 0;
        ClassicPlayerMove::MoveOf(e, 1)->DestroyObject();
        ClassicPlayerMove::MoveOf(e, 2)->DestroyObject();
        p.w.Frame();
        ASSERT_TRUE(p.w.battle().gameOver);
        EXPECT_EQ(p.w->Find("BonusPanel2_Live")->GetComponent<Animator>()->GetInteger("animationState"), 1);
        tap("BonusPanel2_Live");
        EXPECT_FALSE(p.w.battle().gameOver);
        p.w.Seconds(1);
        EXPECT_NE(ClassicPlayerMove::MoveOf(e, 2), nullptr) << (tall ? "tall" : "wide");
        EXPECT_EQ(ClassicPlayerMove::MoveOf(e, 1), nullptr);
        EXPECT_TRUE(p.w.battle().playerOut[1]);

        // Lost again: player 2's plus opens the shop on lives, and its way back, with a life in
        // stock, continues with player 2's tank. The tall row has no room for the pluses.
        const std::vector<ControlArea> controls = EventSystem::Of(e)->Controls();
        const bool plusShown = std::any_of(controls.begin(), controls.end(),
                                           [](const ControlArea& c) { return c.name == "BonusPanel2_Live_Shop"; });
        EXPECT_EQ(plusShown, !tall);
        if (tall) continue;
        p.w.Seconds(1.5);  // out of the continue's moment, so the battle may pause for the shop
        run.player2Life = 0;
        ClassicPlayerMove::MoveOf(e, 2)->DestroyObject();
        p.w.Frame();
        ASSERT_TRUE(p.w.battle().gameOver);
        p.profile().purchaseBalanceLife = 1;
        const PixelRect plus = RectTransform::FrameOf(*p.w->Find("BonusPanel2_Live_Shop")).ScreenRect();
        p.w.Down(9, {plus.x + plus.w * 0.5f, plus.y + plus.h * 0.5f});
        p.w.Up(9, {plus.x + plus.w * 0.5f, plus.y + plus.h * 0.5f});
        GameObject* shop = p.w->Find(std::string(BonusShop::kTemplateName) + "(Clone)");
        ASSERT_NE(shop, nullptr);
        shop->GetComponent<BonusShop>()->BackButton();
        p.w.Seconds(1);
        EXPECT_FALSE(p.w.battle().gameOver);
        EXPECT_NE(ClassicPlayerMove::MoveOf(e, 2), nullptr) << "player 2's plus, player 2's continue";
        EXPECT_EQ(ClassicPlayerMove::MoveOf(e, 1), nullptr);
    }
    Screen::SetPortrait(false);
}

TEST(ConsumablesPanel, WithoutATankStarStillRaisesTheClassSilentlyShieldDoesNothingLiveAndShovelWork) {
    Panel p;
    ASSERT_EQ(p.w.Player(), nullptr) << "before the first tank comes";
    // The class belongs to the run and not to the tank, so it can rise from 1 to 2 with no tank on
    // the field.
    p.Watch("Star");
    EXPECT_EQ(p.w.run().playerClass, 2);
    EXPECT_EQ(p.Sounds("Audio_World", "sndTank_Upgrade"), 0);
    // With no tank there is no Shield component to look at, so the missing upgrade sound is what
    // shows that nothing was applied.
    p.Watch("Shield");
    EXPECT_EQ(p.Sounds("Audio_World", "sndTank_Upgrade"), 0);
    p.Watch("Shovel");
    EXPECT_TRUE(p.w.battle().shovelBonusEnable);
    p.Watch("Live");
    // The battle starts with two lives in reserve, and the video adds one.
    EXPECT_EQ(p.w.run().playerLife, 3);
    ClassicPlayerMove& move = p.w.WaitForActivePlayer();
    EXPECT_FLOAT_EQ(move.bulletSpeed, 25.5f) << "the first tank comes with the star's class";
}

TEST(ConsumablesPanel, AVideoClosedEarlyOrNotReadyGrantsNothingAndSaysWhy) {
    Panel p;
    ClassicPlayerMove& move = p.w.WaitForActivePlayer(true);
    p.Watch("Shield", false);
    EXPECT_FALSE(move.GetComponent<Shield>()->shieldEnable);
    EXPECT_EQ(p.Text("Notice"), "WATCH TO THE END FOR THE REWARD");
    p.w.Seconds(3);
    EXPECT_EQ(p.Text("Notice"), "") << "the note goes after a moment";

    // Ready() is deliberately not called first. The refusal comes at once: the note is checked
    // without running a frame.
    p.panel().ActivateBonus("Live");  // the next video is still loading
    EXPECT_EQ(p.w.run().playerLife, 2);
    EXPECT_EQ(p.Text("Notice"), "NO VIDEO READY - TRY AGAIN SOON");
}

TEST(ConsumablesPanel, WithoutTheAdLayerTheButtonsDoNothing) {
    Panel p;
    p.w.WaitForActivePlayer();
    p.Ready();
    p.w->DestroyImmediate(AdManager::Ins(p.w.engine())->gameObject());
    ASSERT_FALSE(AdManager::Ins(p.w.engine()));
    p.panel().ActivateBonus("Live");
    p.w.Seconds(0.5);
    EXPECT_EQ(p.w.run().playerLife, 2);
    EXPECT_EQ(p.Text("Notice"), "");
}

TEST(ConsumablesPanel, LiveDuringAGameOverContinuesAndTakesAStoredLifeEvenFromZero) {
    Panel p;
    // The continue does not ask whether a life is in stock: it subtracts one anyway, so 0 becomes
    // -1 below.
    p.profile().purchaseBalanceLife = 0;
    p.LoseTheLastTank();
    EXPECT_EQ(p.LifeButtonState(), 1) << "the life button invites a continue";
    p.w.Seconds(1);
    p.Watch("Live");
    EXPECT_FALSE(p.w.battle().gameOver);
    EXPECT_FALSE(p.w.run().clickOnLiveBonus);
    EXPECT_EQ(p.profile().purchaseBalanceLife, -1);
    // The default of 99 tells a value that was really written from a key that is absent.
    EXPECT_EQ(StoreSystem::Of(p.w.engine())->GetInt("audioPlayer2", 99), -1) << "the spent life is written at once";
    EXPECT_EQ(p.Text("BonusPanel_Live_Count"), "-1");
    EXPECT_EQ(p.LifeButtonState(), 2);
    // Long enough for the scene change requested when the battle was lost to come due, and for the
    // new tank to arrive. The scene must still be the battle afterwards.
    p.w.Seconds(8);
    EXPECT_EQ(p.w->ActiveScene(), "3_Game") << "the hand-off asked for before the continue ends nothing";
    EXPECT_NE(p.w.Player(), nullptr) << "a new tank came";
    EXPECT_EQ(p.LifeButtonState(), 0);
}

TEST(ConsumablesPanel, AskingForALifeInAGameOverArmsTheShopsContinueAndANewBattleDisarmsIt) {
    Panel p;
    p.LoseTheLastTank();
    // The video is closed early, so the battle stays lost, but the request itself is remembered in
    // clickOnLiveBonus. Closing the shop later relies on that flag.
    p.Watch("Live", false);
    EXPECT_TRUE(p.w.battle().gameOver);
    EXPECT_TRUE(p.w.run().clickOnLiveBonus);
    // Buying lives in the shop and closing it then continues the battle.
    p.panel().InstantiateBonusShop("Life");
    p.w.Frame();
    auto* shop = p.w->Find("BonusShop(Clone)")->GetComponent<BonusShop>();
    // The pack adds three lives and the continue that BackButton() starts spends one, which leaves
    // the 2 expected in the profile and in the store.
    shop->BuyConsumable("3life");
    shop->BackButton();
    p.w.Frame();
    EXPECT_FALSE(p.w.battle().gameOver);
    EXPECT_EQ(p.profile().purchaseBalanceLife, 2);
    EXPECT_EQ(StoreSystem::Of(p.w.engine())->GetInt("audioPlayer2"), 2);
    EXPECT_FALSE(p.w.run().clickOnLiveBonus);

    p.w.run().clickOnLiveBonus = true;  // left over, as a battle lost after a refused video leaves it
    ClassicGame::StartLevel(p.w.engine(), 1);
    p.w.FramesUntil([&] { return p.w->Find("Buttons") != nullptr; }, 10);
    EXPECT_FALSE(p.w.run().clickOnLiveBonus);
}

TEST(ConsumablesPanel, KeysAndPadButtonsAskForTheConsumablesAndOpenTheShop) {
    Panel p;
    ClassicPlayerMove& move = p.w.WaitForActivePlayer(true);
    // The video must be waiting before the button is pressed. The press is then held for one frame
    // so that the game's input polling sees it, and released.
    p.Ready();
    p.w->input().PressPad(PadButton::LeftShoulder);
    p.w.Frame();
    p.w->input().ReleasePad(PadButton::LeftShoulder);
    // Showing() returns the general ad type. The cast keeps a null pointer null, so the ASSERT
    // below still catches a button that showed nothing.
    auto video = std::static_pointer_cast<RewardedAd>(p.w.services().ads->Showing());
    ASSERT_TRUE(video) << "LB asks for a shield";
    video->RaiseUserEarnedReward(Reward{});
    video->RaiseClosed();
    p.w.Seconds(0.1);
    EXPECT_TRUE(move.GetComponent<Shield>()->shieldEnable);

    // The first video has been used up, so another is loaded for the next key.
    p.Ready();
    p.w->input().PressKey(Key::Num2);
    p.w.Frame();
    p.w->input().ReleaseKey(Key::Num2);
    ASSERT_TRUE(p.w.services().ads->Showing()) << "2 asks for a star";
    // Closed without a reward, since only the request matters here. It also takes the ad away
    // before the shop key is pressed.
    std::static_pointer_cast<RewardedAd>(p.w.services().ads->Showing())->RaiseClosed();
    p.w.Seconds(0.1);

    p.w->input().PressKey(Key::Num5);
    p.w.Frame();
    p.w->input().ReleaseKey(Key::Num5);
    p.w.Frame();
    GameObject* shop = p.w->Find("BonusShop(Clone)");
    ASSERT_NE(shop, nullptr) << "5 opens the shop";
    // The key names no tab, and the shop opens on the coins page.
    EXPECT_TRUE(shop->GetComponent<BonusShop>()->tabCoins->activeSelf());
    EXPECT_TRUE(p.w.run().pause);
}

TEST(ConsumablesPanel, TheShopOpensOverAPausedBattleOnItsTabAndClosingItResumesAtOnce) {
    Panel p;
    p.w.Seconds(1);
    p.panel().InstantiateBonusShop("Shields");
    EXPECT_EQ(p.w->Find("BonusShop(Clone)"), nullptr) << "not in the level's first two seconds";
    EXPECT_EQ(p.w->time().timeScale, 1);

    // 1 s before and 1.5 s now make 2.5 s, past the two seconds in which the shop stays shut.
    p.w.Seconds(1.5);
    p.panel().InstantiateBonusShop("Shields");
    p.w.Frame();  // the pause's interstitial (none is loaded) answers a frame later
    GameObject* shopObject = p.w->Find("BonusShop(Clone)");
    ASSERT_NE(shopObject, nullptr);
    auto* shop = shopObject->GetComponent<BonusShop>();
    // Exactly one page may be open: the four others are checked closed here and the requested one
    // open below.
    for (const ObjectRef& page : {shop->tabCoins, shop->tabLife, shop->tabStars, shop->tabShovels})
        EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(shop->tabShields->activeSelf());
    EXPECT_TRUE(p.w.run().pause);
    EXPECT_EQ(p.w->time().timeScale, 0);
    // Find() passes over inactive objects, so these two checks mean hidden, not destroyed. The
    // panel is found again after the shop closes.
    EXPECT_FALSE(p.w->Find("MenuCanvas")) << "the shop shows itself, not the pause menu";
    EXPECT_FALSE(p.w->Find("Buttons"));
    // Asked for with another tab while the shop is already open: it must not add a second shop.
    p.panel().InstantiateBonusShop("Life");
    int shops = 0;
    // The object list can hold empty entries, so the pointer is tested before the name.
    for (const auto& o : p.w->Objects()) shops += o && o->name == "BonusShop(Clone)";
    EXPECT_EQ(shops, 1) << "one shop at a time";

    p.w.Seconds(0.2);  // well inside the pause's half second
    // One frame after the call everything the opening changed must be undone: the shop gone, the
    // pause flag down, the time scale back at 1, and the panel and menu button active.
    shop->BackButton();
    p.w.Frame();
    EXPECT_EQ(p.w->Find("BonusShop(Clone)"), nullptr);
    EXPECT_FALSE(p.w.run().pause);
    EXPECT_EQ(p.w->time().timeScale, 1);
    EXPECT_TRUE(p.w->Find("Buttons")) << "the panel is back";
    EXPECT_TRUE(p.w->Find("GameMenuButton"));
}

TEST(ConsumablesPanel, ClosingTheShopInALostBattleWithoutAContinueLetsTheLifeButtonInviteAgain) {
    Panel p;
    p.profile().purchaseBalanceLife = 5;  // lives in stock, but nobody asked for one
    p.LoseTheLastTank();
    p.panel().InstantiateBonusShop("Stars");
    p.w.Frame();
    // Losing the tank already set the value to 1. Resetting it by hand means that the 1 found at
    // the end can only come from closing the shop. The inactive search is needed because the panel
    // is hidden under the shop.
    p.w->FindIncludingInactive("BonusPanel_Live")->GetComponent<Animator>()->SetInteger("animationState", 0);
    // Changed while the shop is open, so the 7 can appear on the panel only if closing the shop
    // redraws it.
    p.profile().purchaseBalanceStars = 7;
    p.w->Find("BonusShop(Clone)")->GetComponent<BonusShop>()->BackButton();
    p.w.Frame();
    EXPECT_TRUE(p.w.battle().gameOver);
    // clickOnLiveBonus was never set, so closing the shop spends none of the five lives and the
    // battle stays lost.
    EXPECT_EQ(p.profile().purchaseBalanceLife, 5);
    EXPECT_EQ(p.LifeButtonState(), 1);
    EXPECT_EQ(p.Text("BonusPanel_Star_Count"), "7") << "the panel shows the balances anew";
}

}  // namespace iv::test
