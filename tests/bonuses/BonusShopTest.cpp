// The bonus shop: the fifteen packs (balance, amount, sound, the amount the purchase record
// carries), a name that is no pack, the tabs, the balance labels, and the back button in the
// battle, in level selection and in the menu.
#include <gtest/gtest.h>

#include "battle/ClassicMenuInGame.h"
#include "battle/ClassicPlayerMove.h"
#include "bonuses/BonusShop.h"
#include "bonuses/ClassicBonusPanel.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicBuyLevelDialog.h"
#include "progression/ClassicSelectLevel.h"
#include "support/GameHarness.h"

namespace iv::test {

namespace {
// The game up on a screen, with the shop opened over it.
struct Shop {
    GameHarness g;
    // Options is static because it runs in the initialiser list, before the Shop exists. The
    // checks in this constructor must be EXPECT: a gtest ASSERT returns from the function, which a
    // constructor does not allow.
    explicit Shop(const std::string& scene = "1_Menu") : g(Options(scene)) {
        g.Boot();
        EXPECT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == scene; }, 10));
        g.t.RunFrames(1);
    }
    static GameHarnessOptions Options(const std::string& scene) {
        GameHarnessOptions o;
        o.scene = scene;
        o.render = true;  // the event system: selection and keys
        return o;
    }
    // The frame after Instantiate lets the shop start up before a test uses it. A test that has to
    // act before that first frame instantiates the template itself.
    BonusShop& Open() {
        GameObject* o = g.t->Instantiate(BonusShop::kTemplateName);
        g.t.RunFrames(1);
        return *o->GetComponent<BonusShop>();
    }
    // A closed shop may still be found by name while its destruction is pending, so one that is
    // being destroyed counts as no shop.
    BonusShop* Current() {
        GameObject* o = g.t->Find("BonusShop(Clone)");
        return o && !o->IsBeingDestroyed() ? o->GetComponent<BonusShop>() : nullptr;
    }
    UserProfileModule& profile() { return *g.t->Find("_UserProfile")->GetComponent<UserProfileModule>(); }
    KeyValueStore& store() { return *StoreSystem::Of(g.t.engine()); }
    // Counts the general audio objects that carry this clip, whether or not they are still
    // playing. Sounds from earlier purchases can be among them, so callers compare the count
    // before and after a purchase.
    int GeneralSounds(const std::string& clip) {
        int n = 0;
        for (auto* s : g.t->FindObjectsOfType<AudioSource>())
            n += s->gameObject().name == "Audio_General(Clone)" && s->clip && s->clip->name == clip;
        return n;
    }
    GameObject* Selected() { return EventSystem::Of(g.t.engine())->currentSelectedGameObject(); }
};

// Whatever the key names suggest, the five purchase balances are stored under them. This array,
// kLabels and Row::balance share one order (coins, lives, stars, shields, shovels), so an index
// must mean the same in all three.
constexpr const char* kBalanceKeys[] = {"audioPlayer1", "audioPlayer2", "audioPlayer3", "audioPlayer4", "audioPlayer5"};
constexpr const char* kLabels[] = {"BalanceValueCoin", "BalanceValueLife", "BalanceValueStar", "BalanceValueShield",
                                   "BalanceValueShovel"};
}  // namespace

TEST(BonusShop, EveryPackCreditsItsBalanceAtOncePlaysItsSoundAndRecordsItsAmount) {
    struct Row {
        const char* pack;
        int balance;  // 0 coins, 1 lives, 2 stars, 3 shields, 4 shovels
        int added;
        const char* sound;
        // A column of its own, because it does not follow from the amount added: 53coins adds 53
        // and records 50, while 33life adds 33 and records 150.
        int recorded;
    };
    const Row rows[] = {
        {"53coins", 0, 53, "sndSFX_Coin", 50},          {"330coins", 0, 330, "sndSFX_Coin", 300},
        {"1200coins", 0, 1200, "sndSFX_Coin", 1000},    {"3life", 1, 3, "sndBonus_Life", 15},
        {"33life", 1, 33, "sndBonus_Life", 150},        {"100life", 1, 100, "sndBonus_Life", 450},
        {"3stars", 2, 3, "sndTank_Upgrade", 15},        {"33stars", 2, 33, "sndTank_Upgrade", 150},
        {"100stars", 2, 100, "sndTank_Upgrade", 450},   {"3shields", 3, 3, "sndTank_Upgrade", 15},
        {"33shields", 3, 33, "sndTank_Upgrade", 150},   {"100shields", 3, 100, "sndTank_Upgrade", 450},
        {"3shovels", 4, 3, "sndTank_Upgrade", 15},      {"33shovels", 4, 33, "sndTank_Upgrade", 150},
        {"100shovels", 4, 100, "sndTank_Upgrade", 450},
    };
    // A pack added to the shop without a row here fails at this line, rather than going untested.
    ASSERT_EQ(BonusShop::Packs().size(), std::size(rows));
    Shop s;
    BonusShop& shop = s.Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pack);
        int before[5];
        // One shop stays open for all rows, so the balances build up: from nothing, the three coin
        // packs lead to 53, 383 and 1583. That is why the starting values are read again for each
        // row.
        for (int i = 0; i < 5; ++i) before[i] = s.store().GetInt(kBalanceKeys[i]);
        const int sounds = s.GeneralSounds(row.sound);
        const int records = s.profile().preparedMessageCount;
        shop.BuyConsumable(row.pack);
        // All five balances are checked, not just the one credited, so a pack that also changed
        // another balance would be caught. The store is read with no frame run since the purchase,
        // and the labels must already agree with it.
        for (int i = 0; i < 5; ++i) {
            const int expected = before[i] + (i == row.balance ? row.added : 0);
            EXPECT_EQ(s.store().GetInt(kBalanceKeys[i]), expected) << kBalanceKeys[i] << ", written at once";
            EXPECT_EQ(s.g.t->Find(kLabels[i])->GetComponent<UIText>()->text, std::to_string(expected));
        }
        EXPECT_EQ(s.GeneralSounds(row.sound), sounds + 1);
        EXPECT_EQ(s.profile().preparedMessageCount, records + 1);
        EXPECT_EQ(s.profile().lastPreparedMessage.requestType, "SavePurchases");
        EXPECT_EQ(s.profile().lastPreparedMessage.eventMessage, row.pack);
        EXPECT_EQ(s.profile().lastPreparedMessage.purchaseAmount, row.recorded);
    }
}

TEST(BonusShop, ANameThatIsNoPackCreditsNothingButStillWritesTheBalances) {
    Shop s;
    BonusShop& shop = s.Open();
    // Only the profile in memory holds 42 at this point. Finding it in the store and on the label
    // afterwards shows that the call writes and redraws even when it credits nothing.
    s.profile().purchaseBalanceCoins = 42;  // changed in memory, not yet written
    // Near misses: 1000coins is the amount recorded for 1200coins, not the name of a pack, and
    // 53Coins differs from a real pack by one capital. Names have to match exactly.
    for (const char* name : {"1000coins", "53Coins", ""}) {
        SCOPED_TRACE(name);
        const int records = s.profile().preparedMessageCount;
        shop.BuyConsumable(name);
        EXPECT_EQ(s.profile().purchaseBalanceCoins, 42);
        EXPECT_EQ(s.store().GetInt("audioPlayer1"), 42);
        EXPECT_EQ(s.g.t->Find("BalanceValueCoin")->GetComponent<UIText>()->text, "42");
        EXPECT_EQ(s.profile().preparedMessageCount, records) << "nothing bought, nothing to record";
    }
    EXPECT_EQ(s.GeneralSounds("sndSFX_Coin"), 0);
}

TEST(BonusShop, SwitchTabShowsOnlyTheNamedPageAndAnUnknownNameHidesThemAll) {
    Shop s;
    BonusShop& shop = s.Open();
    // Kept in the same order as the names below, so that page i belongs to name i.
    const ObjectRef pages[] = {shop.tabCoins, shop.tabLife, shop.tabStars, shop.tabShields, shop.tabShovels};
    EXPECT_TRUE(shop.tabCoins->activeSelf()) << "the menu opens it on the first tab";
    const char* names[] = {"Coins", "Life", "Stars", "Shields", "Shovels"};
    for (int shown = 0; shown < 5; ++shown) {
        shop.SwitchTab(names[shown]);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(pages[i]->activeSelf(), i == shown) << names[shown] << " " << i;
    }
    // The loop above leaves the Shovels page showing, so the first of these names has a page to
    // hide. Case and a trailing space count: neither "shields" nor "Coins " finds its page.
    for (const char* unknown : {"shields", "Lives", "Coins ", ""}) {
        shop.SwitchTab(unknown);
        for (const ObjectRef& page : pages) EXPECT_FALSE(page->activeSelf()) << "\"" << unknown << "\"";
    }
}

TEST(BonusShop, KeysStartOnTheTabShownMovingOntoATabShowsItAndEscapeCloses) {
    Shop s;
    // Remembered so that the end of the test can check that closing the shop hands the selection
    // back.
    GameObject* before = s.Selected();
    // Open() is not used here because it runs a frame. The tab has to change before the shop's
    // first frame, which is when the selection lands on the button of the tab shown.
    GameObject* o = s.g.t->Instantiate(BonusShop::kTemplateName);
    BonusShop& shop = *o->GetComponent<BonusShop>();
    shop.SwitchTab("Stars");
    s.g.t.RunFrames(1);
    EXPECT_EQ(s.Selected(), shop.tabStarsButton.Get());
    // No Enter follows: moving the selection onto the next tab's button is enough to switch the
    // page.
    s.g.t->input().PressKey(Key::Right);
    s.g.t.RunFrames(1);
    s.g.t->input().ReleaseKey(Key::Right);
    EXPECT_EQ(s.Selected(), shop.tabShieldsButton.Get());
    EXPECT_TRUE(shop.tabShields->activeSelf());
    EXPECT_FALSE(shop.tabStars->activeSelf());
    // One frame runs with the key held, and the release is then seen by the next frame that runs.
    auto tap = [&](Key key) {
        s.g.t->input().PressKey(key);
        s.g.t.RunFrames(1);
        s.g.t->input().ReleaseKey(key);
    };
    tap(Key::Left);
    EXPECT_TRUE(shop.tabStars->activeSelf());
    // Down to the middle pack of the page, and Enter takes it.
    tap(Key::Down);
    // The middle pack of the stars page is 33stars, hence the balance of 33 checked next.
    tap(Key::Enter);
    EXPECT_EQ(s.profile().purchaseBalanceStars, 33);

    // Under a full-screen ad the back key closes the ad, not the shop.
    EventSystem::Of(s.g.t.engine())->inputCaptured = true;
    tap(Key::Escape);
    EXPECT_NE(s.Current(), nullptr);
    EventSystem::Of(s.g.t.engine())->inputCaptured = false;
    // A frame passes with Escape up, so that the next tap is a fresh press and not a continuation
    // of the one made during the capture.
    s.g.t.RunFrames(1);
    tap(Key::Escape);
    s.g.t.RunFrames(1);
    EXPECT_EQ(s.Current(), nullptr);
    EXPECT_EQ(s.Selected(), before);
}

TEST(BonusShop, TheBackButtonGoesBackToTheBattleToLevelSelectionOrToTheMenu) {
    {
        // Each case has its own block and its own Shop, so one game is torn down before the next
        // one boots.
        SCOPED_TRACE("the battle: resumed, its panel refreshed");
        Shop s("3_Game");
        s.g.t.RunSeconds(2.5);
        auto* panel = s.g.t->Find("Buttons")->GetComponent<ClassicBonusPanel>();
        panel->InstantiateBonusShop("Coins");
        s.g.t.RunFrames(2);
        ASSERT_TRUE(s.Current());
        EXPECT_EQ(s.g.t->time().timeScale, 0);
        // Changed behind the open shop's back, so the panel can show 9 only if going back to the
        // battle rewrites it.
        s.profile().purchaseBalanceShovels = 9;
        s.Current()->BackButton();
        s.g.t.RunFrames(1);
        EXPECT_EQ(s.Current(), nullptr);
        EXPECT_EQ(s.g.t->time().timeScale, 1);
        EXPECT_FALSE(s.g.run().pause);
        EXPECT_EQ(s.g.t->Find("BonusPanel_Shovel_Count")->GetComponent<UIText>()->text, "9");

        // The last tank lost, the shop opened for a life and closed: the continue spends a stored
        // life after the battle has resumed (and shown its panel), so the panel must be written
        // again to show what is left.
        s.g.t.RunSeconds(0.6);
        s.profile().purchaseBalanceLife = 3;
        // With no tank in reserve, losing the one on the field ends the battle, which the
        // assertion below confirms before the shop is opened.
        s.g.run().playerLife = 0;
        ASSERT_NE(s.g.t->FindWithTag("Player"), nullptr);
        s.g.t->FindWithTag("Player")->GetComponent<ClassicPlayerMove>()->DestroyObject();
        s.g.t.RunFrames(1);
        ASSERT_TRUE(s.g.battle().gameOver);
        panel->InstantiateBonusShop("Life");
        s.g.t.RunFrames(1);
        ASSERT_TRUE(s.Current());
        s.Current()->BackButton();
        s.g.t.RunFrames(1);
        EXPECT_FALSE(s.g.battle().gameOver) << "the battle goes on";
        EXPECT_EQ(s.profile().purchaseBalanceLife, 2);
        // One of the three stored lives went on the continue. A panel written only before that
        // spending would still show 3.
        EXPECT_EQ(s.g.t->Find("BonusPanel_Live_Count")->GetComponent<UIText>()->text, "2");
    }
    {
        SCOPED_TRACE("level selection: the buy dialog shows the new balance");
        Shop s("2_SelectLevel");
        s.g.t->Find("SelectLevel")->GetComponent<ClassicSelectLevel>()->OnNumberClick(2);
        s.g.t.RunFrames(1);
        GameObject* dialog = s.g.t->Find("BuyLevelDialog");
        ASSERT_NE(dialog, nullptr);
        // The dialog stays open underneath the shop, so this same label can be read again after
        // the shop has closed: 0 before the purchase, 53 after it.
        UIText* balance = dialog->GetComponent<ClassicBuyLevelDialog>()->buyLevelCoinsBalanceText.Get();
        EXPECT_EQ(balance->text, "0");
        dialog->FindDescendant("ShopButton")->GetComponent<UIButton>()->Press();
        s.g.t.RunFrames(1);
        ASSERT_TRUE(s.Current()) << "the dialog's plus opens the shop over it";
        EXPECT_TRUE(s.Current()->tabCoins->activeSelf());
        s.Current()->BuyConsumable("53coins");
        s.g.t->input().PressKey(Key::Escape);  // the shop's, not the screen's: the dialog stays
        s.g.t.RunFrames(1);
        s.g.t->input().ReleaseKey(Key::Escape);
        s.g.t.RunFrames(1);
        EXPECT_EQ(s.Current(), nullptr);
        EXPECT_TRUE(dialog->activeSelf());
        EXPECT_EQ(balance->text, "53");
        EXPECT_EQ(s.g.t->ActiveScene(), "2_SelectLevel");
    }
    {
        SCOPED_TRACE("the menu: only the shop goes");
        Shop s("1_Menu");
        s.g.t.RunSeconds(2);  // the menu's opening
        GameObject* shopButton = s.g.t->Find("ShopButton");
        // Selected by hand so that there is a known place for the selection to return to when the
        // shop closes.
        EventSystem::Of(s.g.t.engine())->SetSelectedGameObject(shopButton);
        BonusShop& shop = s.Open();
        shop.BackButton();
        // No frame runs between the two calls, and the second uses the same reference. This relies
        // on the shop object outliving the first call, with its destruction completed later.
        shop.BackButton();  // twice in a frame (a click and Escape): closed once
        s.g.t.RunFrames(1);
        EXPECT_EQ(s.Current(), nullptr);
        EXPECT_EQ(s.g.t->ActiveScene(), "1_Menu");
        EXPECT_EQ(s.Selected(), shopButton) << "the keys are back on the shop button";
        EXPECT_EQ(s.g.t->time().timeScale, 1);
    }
}

}  // namespace iv::test
