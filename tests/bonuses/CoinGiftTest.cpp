// The menu's shop button and its free coin: the countdown, due strictly later than four hours,
// a new player's coin due at once, collecting it (coin, stored time, animation, the shop a
// second later), a clock moved back, and a stored time nobody can read.
#include <gtest/gtest.h>

#include "bonuses/BonusShop.h"
#include "bonuses/MenuMainShopButton.h"
#include "game/UserProfileModule.h"
#include "platform/render/Animator.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "scenes/BonusShopTemplates.h"
#include "scenes/ScreenParts.h"
#include "support/GameHarness.h"

namespace iv::test {

namespace {
constexpr int64_t kFourHours = MenuMainShopButton::kGiftPeriodSeconds;

// The menu with a shop button; the stored gift time (if any) is set before the button wakes.
struct Menu {
    GameHarness g{Options()};
    UIButton* button = nullptr;
    MenuMainShopButton* door = nullptr;

    static GameHarnessOptions Options() {
        GameHarnessOptions o;
        o.scene = "1_Menu";
        return o;
    }
    explicit Menu(std::optional<std::string> stored = std::nullopt) {
        g.Boot();
        g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, 10);
        if (stored) store().SetString("CoinBonusTime", *stored);
        GameObject& canvas = g.t->CreateObject("TestMenuCanvas");
        canvas.AddComponent<Canvas>();
        button = &scenes::AddButton(g.t.engine(), canvas, "ShopButton", "SHOP", {-99, -136}, [] {});
        door = &scenes::AttachShopButton(*button);
        g.t.RunFrames(1);
    }
    KeyValueStore& store() { return *StoreSystem::Of(g.t.engine()); }
    UserProfileModule& profile() { return *g.t->Find("_UserProfile")->GetComponent<UserProfileModule>(); }
    DateTime Now() { return g.t->LocalNow(); }
    std::string Ago(int64_t seconds) { return MenuMainShopButton::WriteTime(Now().AddSeconds(-seconds)); }
    int State() { return door->shopButton->GetComponent<Animator>()->GetInteger("state"); }
    bool CountdownShown() { return door->timerCounter->activeSelf(); }
    std::string Countdown() { return door->timerCounter->GetComponent<UIText>()->text; }
    bool ShopOpen() { return g.t->Find("BonusShop(Clone)") != nullptr; }
    // Moves the wall clock on without running the game, then lets the once-a-second check run.
    void Later(int64_t seconds) {
        g.t.clock().SetDate(Now().AddSeconds(seconds));
        g.t.RunSeconds(1);
    }
};
}  // namespace

TEST(CoinGift, CountdownIsFourHoursLessTheTimeSinceTheLastCoinAndTheCoinIsDueOnlyAfterThem) {
    const std::pair<int64_t, const char*> countdowns[] = {
        {0, "4:00:00"},          {1, "3:59:59"},     {4530, "2:44:30"},  // 1:15:30 after the coin
        {kFourHours, "0:00:00"}, {-3600, "5:00:00"},                     // the clock moved back an hour
        {-86400 - 60, "4:01:00"}};                                       // ... and a day: modulo 24 hours
    for (const auto& [since, text] : countdowns) EXPECT_EQ(MenuMainShopButton::CountdownText(since), text) << since;
    EXPECT_FALSE(MenuMainShopButton::GiftDue(kFourHours)) << "strictly later than four hours";
    EXPECT_TRUE(MenuMainShopButton::GiftDue(kFourHours + 1));
    EXPECT_FALSE(MenuMainShopButton::GiftDue(-5));
}

TEST(CoinGift, ANewPlayersCoinIsDueAtOnceAndCollectingItOpensTheShopASecondLater) {
    Menu m;
    EXPECT_EQ(m.store().GetString("CoinBonusTime"), m.Ago(kFourHours + 1)) << "stored as due since a second ago";
    EXPECT_EQ(m.State(), 1);
    EXPECT_FALSE(m.CountdownShown());

    m.button->Press();
    EXPECT_EQ(m.profile().purchaseBalanceCoins, 1);
    EXPECT_EQ(m.store().GetInt("audioPlayer1"), 1) << "the coin is written at once";
    EXPECT_EQ(m.store().GetString("CoinBonusTime"), MenuMainShopButton::WriteTime(m.Now()));
    EXPECT_EQ(m.State(), 0);
    EXPECT_FALSE(m.CountdownShown()) << "the coin and its +1 rise through the countdown's place first";
    EXPECT_EQ(m.Countdown(), "4:00:00");
    GameObject* coin = m.g.t->Find(std::string(scenes::kCoinUpTemplate) + "(Clone)");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Parent(), m.door->shopButton.Get());

    m.g.t.RunSeconds(0.5);
    m.button->Press();  // while the shop is on its way
    EXPECT_FALSE(m.ShopOpen());
    EXPECT_EQ(m.profile().purchaseBalanceCoins, 1);
    m.g.t.RunSeconds(0.55);
    EXPECT_TRUE(m.ShopOpen());
    EXPECT_TRUE(m.CountdownShown()) << "back once the coin has flown";
    EXPECT_EQ(m.Countdown(), "3:59:59");
    m.g.t.RunSeconds(0.5);
    int shops = 0;
    for (const auto& o : m.g.t->Objects()) shops += o && o->name == "BonusShop(Clone)";
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(m.g.t->Find(std::string(scenes::kCoinUpTemplate) + "(Clone)"), nullptr) << "the coin has flown";

    m.g.t->Find("BonusShop(Clone)")->GetComponent<BonusShop>()->BackButton();
    m.Later(4530 - 2);  // 1:15:30 after the coin in all
    EXPECT_EQ(m.Countdown(), "2:44:30");
}

TEST(CoinGift, ExactlyFourHoursAfterTheLastCoinItIsNotYetDueOneSecondLaterItIs) {
    Menu m(std::string("2026-01-01 08:00:00"));  // the harness's clock starts at 12:00:00
    EXPECT_EQ(m.State(), 0);
    EXPECT_EQ(m.Countdown(), "0:00:00");
    m.button->Press();
    m.g.t.RunFrames(1);
    EXPECT_TRUE(m.ShopOpen()) << "not due: the shop opens at once";
    EXPECT_EQ(m.profile().purchaseBalanceCoins, 0);
    m.g.t->Find("BonusShop(Clone)")->GetComponent<BonusShop>()->BackButton();
    m.g.t.RunSeconds(1);
    EXPECT_EQ(m.State(), 1);
    EXPECT_FALSE(m.CountdownShown());
}

TEST(CoinGift, AClockMovedBackLengthensTheWaitAndTakesADueCoinOffTheButton) {
    Menu m;
    EXPECT_EQ(m.State(), 1);
    m.Later(-kFourHours - 1800);  // back to half an hour before the stored time
    EXPECT_EQ(m.State(), 0);
    EXPECT_EQ(m.Countdown(), "4:29:58");
    m.button->Press();
    EXPECT_EQ(m.profile().purchaseBalanceCoins, 0);
}

TEST(CoinGift, AStoredTimeThatCannotBeReadCountsAsAbsent) {
    for (const char* stored : {"yesterday", "2026-02-30 10:00:00", "01/01/2026 10:00:00", "2026-01-01 10:00", ""}) {
        SCOPED_TRACE(stored);
        Menu m{std::string(stored)};
        EXPECT_EQ(m.State(), 1) << "due at once";
        EXPECT_EQ(m.store().GetString("CoinBonusTime"), m.Ago(kFourHours + 1)) << "replaced by a readable time";
    }
}

}  // namespace iv::test
