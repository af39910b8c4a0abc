// Level selection: which levels are open, for sale, locked and barred; buying the next level with
// coins; the dialog's input gate; and the screen played with pointer, keys and wheel.
#include <gtest/gtest.h>

#include <set>

#include "ads/AdManager.h"
#include "battle/ClassicGame.h"
#include "game/UserProfileModule.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPager.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicBuyLevelDialog.h"
#include "progression/ClassicSelectLevel.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// Plays the level selection scene in a game harness and checks which levels are open, for sale,
// locked or barred, how the next one is bought, and how the screen answers input. Each test builds
// its own fixture, which seeds the store, boots the game and waits for the scene. The test then
// calls the screen's and dialog's handlers directly or sends keys and pointer events. Results are
// read from the profile in memory, the store, the markers on the grid and the active scene.
struct Screen {
    GameHarness g;
    // The options come from a lambda called on the spot, because the harness takes them in its
    // constructor and they must be filled in before that.
    explicit Screen(int maxOpened, int coins = 0, int constructedLevel = 0, bool render = false)
        : g([render] {
              GameHarnessOptions o;
              o.scene = "2_SelectLevel";
              o.render = render;
              return o;
          }()) {
        // The store is filled before Boot so that the game starts with these values:
        // "ProgressLevel" is the highest opened level and "audioPlayer1" the coin balance.
        KeyValueStore& store = *StoreSystem::Of(g.t.engine());
        store.SetInt("ProgressLevel", maxOpened);
        store.SetInt("audioPlayer1", coins);
        g.Boot();
        // The pending user level belongs to the run, not the store, so it is set once Boot is done
        // and before the wait for the scene.
        g.run().constructedLevel = constructedLevel;
        g.t.RunUntil([&] { return g.t->ActiveScene() == "2_SelectLevel"; }, 10);
        g.t.RunFrames(1);
    }
    // Dereferenced without a check, so this works only while level selection is loaded. Tests that
    // go on to "3_Game" use the harness from there on.
    ClassicSelectLevel& select() { return *g.t->FindObjectOfType<ClassicSelectLevel>(); }
    // The dialog is inactive until a level for sale is clicked, so the search has to include
    // inactive objects.
    ClassicBuyLevelDialog& dialog() {
        return *g.t->FindIncludingInactive("BuyLevelDialog")->GetComponent<ClassicBuyLevelDialog>();
    }
    UserProfileModule& profile() { return *Modules::Of(g.t.engine()).userProfile; }
    KeyValueStore& store() { return *StoreSystem::Of(g.t.engine()); }
    UIButton& button(int level) { return *select().LevelButton(level)->GetComponent<UIButton>(); }
    // The levels carrying a marker made from this template, and not on their way out.
    std::set<int> Marked(const std::string& templateName) {
        std::set<int> levels;
        for (const auto& o : g.t->Objects())
            if (o && o->tag == "Lock" && !o->IsBeingDestroyed() && o->name == templateName + "(Clone)")
                levels.insert(std::stoi(o->Parent()->name));
        return levels;
    }
    std::set<int> Interactable() {
        std::set<int> levels;
        for (int a = 1; a <= 175; ++a)
            if (button(a).Interactable()) levels.insert(a);
        return levels;
    }
    // Tells the look by which of the screen's three sprites the button holds; "?" makes any other
    // sprite show up as a failed comparison.
    std::string Look(int level) {
        const auto& s = select().LevelButton(level)->GetComponent<UIImage>()->sprite;
        if (s == select().LvPass) return "pass";
        if (s == select().LvCurrent) return "current";
        if (s == select().LvLock) return "lock";
        return "?";
    }
    bool RaycasterOn() { return select().GetComponent<GraphicRaycaster>()->enabled(); }
};

// Both ends are included: Range(12, 175) holds 164 levels. With from above to, the set is empty.
std::set<int> Range(int from, int to) {
    std::set<int> out;
    for (int a = from; a <= to; ++a) out.insert(a);
    return out;
}

TEST(ClassicSelectLevel, TheGridShowsOpenedForSaleLockedAndBarredLevels) {
    struct Case {
        const char* what;
        int maxOpened, constructed;
        std::set<int> open, yellow, red, bricks;
    };
    // In the last case levels 1 to 10 are opened, but the pending user level bars 9 and 10 with
    // bricks, while 11 stays for sale. With all 175 opened there is no next level, so nothing is
    // for sale.
    const std::vector<Case> cases = {
        {"new profile", 1, 0, {1}, {2}, Range(3, 175), {}},
        {"all opened", 175, 0, Range(1, 175), {}, {}, {}},
        {"the last one for sale", 174, 0, Range(1, 174), {175}, {}, {}},
        {"a user level waits for its enemies", 10, 1, Range(1, 8), {11}, Range(12, 175), {9, 10}},
    };
    for (const Case& c : cases) {
        Screen s(c.maxOpened, 0, c.constructed, true);
        EXPECT_EQ(s.Marked("YellowLockMarker"), c.yellow) << c.what;
        EXPECT_EQ(s.Marked("LockMarker"), c.red) << c.what;
        EXPECT_EQ(s.Marked("BrickMarker"), c.bricks) << c.what;
        // A level for sale must take clicks as well, since the click opens the buying dialog;
        // locked and barred ones must not.
        std::set<int> clickable = c.open;
        clickable.insert(c.yellow.begin(), c.yellow.end());
        EXPECT_EQ(s.Interactable(), clickable) << c.what;
        for (int a : c.open) EXPECT_EQ(s.Look(a), "pass") << c.what << " " << a;
        for (int a : c.yellow) EXPECT_EQ(s.Look(a), "current") << c.what << " " << a;
        for (int a : c.bricks) EXPECT_EQ(s.Look(a), "lock") << c.what << " " << a;
        // Drawn again, the markers are replaced, not doubled.
        s.select().ActivateLevelNumberButtonsAndDrowLock();
        // No frame has run since the redraw, so the old markers may still be listed; Marked leaves
        // out those being destroyed.
        EXPECT_EQ(s.Marked("LockMarker").size(), c.red.size()) << c.what;
        // After a frame the old markers are gone and every object tagged "Lock" is counted, which
        // shows doubles that a set would hide. The user level case expects 164 + 1 + 2 = 167.
        s.g.t.RunFrames(1);
        size_t locks = 0;
        for (const auto& o : s.g.t->Objects()) locks += o && o->tag == "Lock";
        EXPECT_EQ(locks, c.red.size() + c.yellow.size() + c.bricks.size()) << c.what;
    }
}

TEST(ClassicSelectLevel, BuyingWithExactlyTheLevelsNumberOfCoinsOpensItAndSaves) {
    // Level 1 is open and level 2 costs 2 coins, so the balance covers the price with nothing
    // over.
    Screen s(1, 2);
    // The handler is called directly, past the raycaster, so whether the grid takes real clicks is
    // checked separately through RaycasterOn.
    s.select().OnNumberClick(2);
    ClassicBuyLevelDialog& dialog = s.dialog();
    ASSERT_TRUE(dialog.gameObject().activeSelf());
    EXPECT_EQ(dialog.selectedLevelNumber, 2);
    EXPECT_EQ(dialog.buyLevelNumberText->text, "2");
    EXPECT_EQ(dialog.buyLevelPriceText->text, "2");
    EXPECT_EQ(dialog.buyLevelCoinsBalanceText->text, "2");
    EXPECT_FALSE(s.RaycasterOn()) << "the grid takes no clicks under the dialog";

    // Counted before the purchase, so that one more write afterwards proves coins and level were
    // saved together.
    const uint64_t writesBefore = s.store().WritesLanded();
    dialog.Button_Yes();
    EXPECT_EQ(s.profile().purchaseBalanceCoins, 0);
    EXPECT_EQ(s.profile().playerMaxOpenedLevel, 2);
    // Killed right after the purchase, the game must have both or neither.
    EXPECT_EQ(s.store().GetInt("audioPlayer1", -1), 0) << "the balance is written at once";
    EXPECT_EQ(s.store().GetInt("ProgressLevel", -1), 2) << "with the level bought";
    EXPECT_EQ(s.store().WritesLanded(), writesBefore + 1) << "in one write";
    EXPECT_FALSE(s.profile().needSaveAllTrigger) << "nothing is left for the tick";
    EXPECT_FALSE(dialog.gameObject().activeSelf());
    EXPECT_TRUE(s.RaycasterOn());
    EXPECT_EQ(s.Marked("YellowLockMarker"), std::set<int>{3});
    EXPECT_EQ(s.Look(2), "pass");
    // Gives any later save time to run; it must not bring back the old level or balance.
    s.g.t.RunSeconds(1.1);
    EXPECT_EQ(s.store().GetInt("ProgressLevel", -1), 2);
    EXPECT_EQ(s.store().GetInt("audioPlayer1", -1), 0);

    s.select().OnNumberClick(2);  // an opened level plays
    s.g.t.RunFrames(1);
    EXPECT_EQ(s.g.t->ActiveScene(), "3_Game");
    EXPECT_EQ(s.g.run().currentLevelNumber, 2);
}

TEST(ClassicSelectLevel, TooFewCoinsPulseTheBalanceAndNoClosesTheDialog) {
    // Level 5 costs 5 coins, so 4 is one short.
    Screen s(4, 4);
    s.select().OnNumberClick(5);
    ClassicBuyLevelDialog& dialog = s.dialog();
    GameObject& balance = dialog.buyLevelCoinsBalanceText->gameObject();
    dialog.Button_Yes();
    EXPECT_EQ(s.profile().purchaseBalanceCoins, 4);
    EXPECT_EQ(s.profile().playerMaxOpenedLevel, 4);
    EXPECT_TRUE(dialog.gameObject().activeSelf());
    EXPECT_FALSE(s.RaycasterOn());
    s.g.t.RunSeconds(0.2);  // out to twice its size ...
    EXPECT_NEAR(balance.LocalScale().x, 2.0f, 0.1f);
    dialog.Button_Yes();  // a second press starts the pulse over from its resting size
    s.g.t.RunFrames(1);
    // Had the second pulse started from the size already reached, about 2, the scale would still
    // be well above 1.2 after one frame.
    EXPECT_LT(balance.LocalScale().x, 1.2f);
    s.g.t.RunSeconds(0.5);  // ... and back
    EXPECT_FLOAT_EQ(balance.LocalScale().x, 1.0f);
    EXPECT_EQ(s.store().GetInt("audioPlayer1", -1), 4);

    dialog.Button_No();
    EXPECT_FALSE(dialog.gameObject().activeSelf());
    EXPECT_TRUE(s.RaycasterOn());
    // Declining leaves level 5 for sale.
    EXPECT_EQ(s.Marked("YellowLockMarker"), std::set<int>{5});
    s.select().OnNumberClick(3);
    s.g.t.RunFrames(1);
    EXPECT_EQ(s.g.run().currentLevelNumber, 3);
    EXPECT_EQ(s.g.t->ActiveScene(), "3_Game");
}

// Too few coins: the dialog says how many are missing and its first button is the shop's door;
// with the coins bought there, it reads YES again.
TEST(ClassicSelectLevel, TooFewCoinsAreSaidAndTheFirstButtonOpensTheShop) {
    Screen s(4, 4);
    s.select().OnNumberClick(5);
    ClassicBuyLevelDialog& dialog = s.dialog();
    ASSERT_TRUE(dialog.shortOfCoinsText && dialog.yesLabelText);
    EXPECT_EQ(dialog.shortOfCoinsText->text, "NOT ENOUGH COINS: 1 MORE");
    EXPECT_EQ(dialog.yesLabelText->text, "SHOP");
    dialog.Button_Yes();
    s.g.t.RunFrames(1);
    GameObject* shop = s.g.t->Find("BonusShop(Clone)");
    ASSERT_NE(shop, nullptr) << "the shop opens over the dialog";
    EXPECT_EQ(s.profile().playerMaxOpenedLevel, 4) << "nothing bought";
    // 4 + 53 = 57 coins cover the price of 5. The texts change only when the dialog is shown
    // again.
    s.profile().purchaseBalanceCoins += 53;  // as the shop's first coin pack does
    dialog.ShowTheDialog();                  // as the shop's back button does
    EXPECT_EQ(dialog.shortOfCoinsText->text, "");
    EXPECT_EQ(dialog.yesLabelText->text, "YES");
}

TEST(ClassicSelectLevel, APendingUserLevelIsPlayedWithTheChosenLevelsEnemies) {
    // With levels 9 and 10 barred, 8 is the highest that can be played.
    Screen s(10, 0, 1);
    s.select().OnNumberClick(8);
    s.g.t.RunFrames(1);
    EXPECT_EQ(s.g.t->ActiveScene(), "3_Game");
    EXPECT_EQ(s.g.run().currentLevelNumber, 8);
    // The user level must still be set when the battle starts, next to the chosen number.
    EXPECT_EQ(s.g.run().constructedLevel, 1);
}

// Level selection hides the menu's banner: before the ad layer's start-up has completed, hiding
// skips the banner the start-up would show.
TEST(ClassicSelectLevel, OpeningTheScreenHidesTheBanner) {
    // The menu is the counter-check: the flag stays false there, so it is opening level selection
    // that sets it.
    for (const char* scene : {"1_Menu", "2_SelectLevel"}) {
        GameHarnessOptions o;
        o.scene = scene;
        GameHarness g(o);
        g.Boot();
        g.t.RunUntil([&] { return g.t->ActiveScene() == scene; }, 10);
        AdManager* ads = AdManager::Ins(g.t.engine()).Get();
        ASSERT_NE(ads, nullptr);
        ASSERT_FALSE(ads->IsAdsInited) << "the fake network has not finished its start-up";
        EXPECT_EQ(ads->IsHideBanner, std::string(scene) == "2_SelectLevel") << scene;
    }
}

// The screen as a player meets it: it opens on the current level's stage; keys buy and play;
// a tap on a locked level does nothing; the back key closes the dialog, then the screen.
TEST(ClassicSelectLevel, KeysAndPointerPlayTheScreen) {
    // 41 coins are exactly the price of level 41, the next one for sale.
    Screen s(40, 41, 0, true);
    auto* events = EventSystem::Of(s.g.t.engine());
    auto* pager = s.g.t->FindObjectOfType<UIPager>();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "40");
    EXPECT_EQ(pager->Page(), 1) << "level 40 is on the second stage's page";
    // Pages count from 0 and each is 960 wide, so page 1 rests at offset 960; a slide under way
    // would give less.
    EXPECT_FLOAT_EQ(pager->Offset(), 960) << "shown at once, not sliding there";

    // The key is held for one frame so that the game sees it go down before it comes up; the
    // second frame lets the game answer.
    auto key = [&](Key k) {
        s.g.t->input().PressKey(k);
        s.g.t.RunFrames(1);
        s.g.t->input().ReleaseKey(k);
        s.g.t.RunFrames(1);
    };
    key(Key::Right);  // 41 is for sale
    EXPECT_EQ(events->currentSelectedGameObject()->name, "41");
    key(Key::Enter);
    ASSERT_TRUE(s.dialog().gameObject().activeSelf());
    EXPECT_EQ(events->currentSelectedGameObject()->name, "Yes");
    // Right and Left leave Yes and come back to it; the purchase after Enter proves where the
    // focus ended.
    key(Key::Right);
    key(Key::Left);
    key(Key::Enter);
    EXPECT_EQ(s.profile().playerMaxOpenedLevel, 41);
    EXPECT_EQ(s.profile().purchaseBalanceCoins, 0);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "41") << "the keys go back where they were";

    // A tap on the locked level 43 opens nothing.
    s.g.t.RunSeconds(0.5);
    // With 41 bought, 42 is for sale and 43 is the first locked level.
    const Vec2 centre = RectTransform::FrameOf(*s.select().LevelButton(43)).CanvasCenter();
    // Canvas and pointer measure y from opposite edges of the 540 high screen, so a centre at y
    // 300 is tapped at 240.
    s.g.t->input().PointerDown(1, centre.x, 540 - centre.y);
    s.g.t.RunFrames(1);
    s.g.t->input().PointerUp(1, centre.x, 540 - centre.y);
    s.g.t.RunFrames(1);
    s.g.t.RunFrames(1);
    EXPECT_FALSE(s.dialog().gameObject().activeSelf());
    EXPECT_EQ(s.g.t->ActiveScene(), "2_SelectLevel");

    // Level 42 opens the dialog even with no coins left, which gives the first Escape something to
    // close; only the second leaves the screen.
    s.select().OnNumberClick(42);
    key(Key::Escape);
    EXPECT_FALSE(s.dialog().gameObject().activeSelf());
    EXPECT_EQ(s.g.t->ActiveScene(), "2_SelectLevel");
    key(Key::Escape);
    EXPECT_EQ(s.g.t->ActiveScene(), "1_Menu");
}

}  // namespace
}  // namespace iv
