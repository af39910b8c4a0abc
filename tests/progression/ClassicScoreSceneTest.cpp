// The score tally: rows counted one tank a tick, the total, the scores added to the profile, the
// new-best display, the first-win coin, the game-complete message of the last level, the three
// buttons by mouse, keys and pad; and the flying score labels that earn the points.
#include <gtest/gtest.h>

#include <functional>

#include "battle/ClassicGame.h"
#include "battle/ClassicMenuInGame.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicScoreScene.h"
#include "shell/MessageBox.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// Puts the harness on the tally scene with no battle played. Rendering stays off unless asked for;
// the tests that check the selected button or press the buttons ask for it.
GameHarnessOptions TallyOptions(bool render = false) {
    GameHarnessOptions o;
    o.scene = "4_Score";
    o.render = render;
    return o;
}

UserProfileModule& Profile(GameHarness& g) { return *Modules::Of(g.t.engine()).userProfile; }

// How a battle ended, as the tally finds it.
struct Ending {
    // Sets both battle flags: EnterTally writes gameWin as the opposite, so a battle is never won
    // and lost at once.
    bool gameOver = false;
    int level = 3;
    // Independent of the kills. The default rows come to 3 x 100 + 0 + 2 x 300 + 1 x 400 = 1300,
    // so a profile gain of 1700 shows that this field was added and not the sum of the rows.
    int levelScore = 1700;
    int sessionScore = 4100;
    // Tanks destroyed by type, one entry a row. The zero in the second place makes the default
    // tally include an empty row.
    int kills[4] = {3, 0, 2, 1};
    // Above the default session score of 4100, so a game over shows no new best unless a test
    // raises the session score.
    int hiScore = 20000;
    bool coin = false;
};

// Goes from start-up (booted) straight into the tally after the given battle; the tally's
// opening steps have run.
ClassicScoreScene& EnterTally(GameHarness& g, const Ending& end) {
    g.run().currentLevelNumber = end.level;
    g.run().playerSessionScore = end.sessionScore;
    g.run().coinShow = end.coin;
    BattleState& b = g.battle();
    b.gameOver = end.gameOver;
    b.gameWin = !end.gameOver;
    b.playerScoreAtThisLevel = end.levelScore;
    b.numberOfNPCsDestroyedType1 = end.kills[0];
    b.numberOfNPCsDestroyedType2 = end.kills[1];
    b.numberOfNPCsDestroyedType3 = end.kills[2];
    b.numberOfNPCsDestroyedType4 = end.kills[3];
    Profile(g).playerHiScore = end.hiScore;
    g.t.RunFrames(2);
    EXPECT_EQ(g.t->ActiveScene(), "4_Score");
    return *g.t->Find("Score")->GetComponent<ClassicScoreScene>();
}

// Gives "-" for a missing or hidden label, which keeps a row that has not started apart from one
// that shows "0".
std::string Shown(const ComponentRef<UIText>& text) {
    return text && text->gameObject().activeInHierarchy() ? text->text : "-";
}

// A null reference counts as inactive, so callers need no check of their own.
bool Active(const ObjectRef& o) { return o && o->activeInHierarchy(); }

// Every change of the rows and the total, in the order the player sees them.
std::vector<std::string> WatchCounting(GameHarness& g, ClassicScoreScene& tally, double seconds) {
    const ComponentRef<UIText>* points[] = {&tally.scorePlayer1Tank1Text, &tally.scorePlayer1Tank2Text,
                                            &tally.scorePlayer1Tank3Text, &tally.scorePlayer1Tank4Text};
    const ComponentRef<UIText>* counts[] = {&tally.quantityPlayer1Tank1Text, &tally.quantityPlayer1Tank2Text,
                                            &tally.quantityPlayer1Tank3Text, &tally.quantityPlayer1Tank4Text};
    std::vector<std::string> seen;
    std::string last;
    // Samples once a frame at 60 frames a second, so 6 seconds give 360 samples. The labels are
    // read before the frame is run, which puts the state on entry first in the list.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        std::string now;
        // One sample reads as points/count for each row and then the total, for example "300/3 0/0
        // 600/2 400/1 6" at the end of the default ending.
        for (int k = 0; k < 4; ++k) now += Shown(*points[k]) + "/" + Shown(*counts[k]) + " ";
        now += Shown(tally.totalAmountOfPlayer1TanksText);
        // Keeps a sample only when it differs from the one before. The first is always kept,
        // because last starts empty and a sample never is.
        if (now != last) seen.push_back(now);
        last = now;
        g.t.RunFrames(1);
    }
    return seen;
}

// With kills of 3, 0, 2 and 1, each row opens at 0/0 and climbs by one tank's worth. The empty row
// still shows its 0/0 before the next one starts, and the total counts tanks, not points: 3 + 0 +
// 2 + 1 = 6.
TEST(ScoreTally, RowsCountOneTankATickThenTheTotal) {
    GameHarness g(TallyOptions());
    g.Boot();
    ClassicScoreScene& tally = EnterTally(g, Ending{});
    const std::vector<std::string> expected = {
        "-/- -/- -/- -/- -",     "0/0 -/- -/- -/- -",     "100/1 -/- -/- -/- -",     "200/2 -/- -/- -/- -",
        "300/3 -/- -/- -/- -",   "300/3 0/0 -/- -/- -",   "300/3 0/0 0/0 -/- -",     "300/3 0/0 300/1 -/- -",
        "300/3 0/0 600/2 -/- -", "300/3 0/0 600/2 0/0 -", "300/3 0/0 600/2 400/1 -", "300/3 0/0 600/2 400/1 6",
    };
    // The whole list must match, so points and count have to change in the same frame; otherwise a
    // half-updated sample would appear as an extra entry.
    EXPECT_EQ(WatchCounting(g, tally, 6), expected);
}

TEST(ScoreTally, ARowHoldsHalfASecondBeforeTheNextStarts) {
    GameHarness g(TallyOptions());
    Ending end;
    end.kills[0] = 2;
    g.Boot();
    ClassicScoreScene& tally = EnterTally(g, end);
    // Ticks every 0.12 s: 0, 1, 2 on row 1 by 0.36 s; row 2 waits for the pause to end.
    g.t.RunSeconds(0.40);
    EXPECT_EQ(Shown(tally.quantityPlayer1Tank1Text), "2");
    // The last tick of row 1 falls near 0.36 s, so its half second ends near 0.86 s. The check at
    // 0.80 s comes before that, and the one at 1.05 s leaves room for the first tick of row 2 at
    // about 0.98 s.
    g.t.RunSeconds(0.40);
    EXPECT_EQ(Shown(tally.quantityPlayer1Tank2Text), "-") << "still holding row 1";
    g.t.RunSeconds(0.25);
    EXPECT_EQ(Shown(tally.quantityPlayer1Tank2Text), "0");
}

TEST(ScoreTally, TheLevelsPointsJoinTheProfileAfterAWinAndAfterAGameOver) {
    for (bool gameOver : {false, true}) {
        GameHarness g(TallyOptions());
        g.Boot();
        Profile(g).playerScore = 5000;
        Ending end;
        end.gameOver = gameOver;
        EnterTally(g, end);
        EXPECT_EQ(Profile(g).playerScore, 6700) << (gameOver ? "game over" : "win");
        g.t.RunSeconds(1.1);  // the profile's save tick
        EXPECT_EQ(KeyValueStore(g.storePath).GetInt("PlayerScore"), 6700);
    }
}

TEST(ScoreTally, ANewBestAfterAGameOverIsShownForEightSecondsThenTheRowsCount) {
    GameHarness g(TallyOptions());
    Ending end;
    end.gameOver = true;
    end.sessionScore = 25000;
    g.Boot();
    ClassicScoreScene& tally = EnterTally(g, end);
    EXPECT_TRUE(Active(tally.hiScoreContainer));
    auto* music = tally.hiScoreMusicContainer->GetComponent<AudioSource>();
    EXPECT_TRUE(music->enabled() && music->isPlaying());
    EXPECT_EQ(Profile(g).playerHiScore, 25000);
    EXPECT_EQ(tally.hiSessionScoreText->text, "25000");
    // Five digits 4 units apart, the first 5.5 units left of the anchor.
    std::vector<std::pair<std::string, float>> digits;
    for (GameObject* child : tally.hiScoreContainer->Children())
        if (child->name.rfind("HiScoreDigit", 0) == 0) digits.emplace_back(child->name, child->Position().x);
    const float x = tally.hiScoreValueContainer->Position().x;
    const std::vector<std::pair<std::string, float>> expected = {{"HiScoreDigit2(Clone)", x - 5.5f},
                                                                 {"HiScoreDigit5(Clone)", x - 1.5f},
                                                                 {"HiScoreDigit0(Clone)", x + 2.5f},
                                                                 {"HiScoreDigit0(Clone)", x + 6.5f},
                                                                 {"HiScoreDigit0(Clone)", x + 10.5f}};
    ASSERT_EQ(digits.size(), expected.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(digits[i].first, expected[i].first);
        EXPECT_NEAR(digits[i].second, expected[i].second, 1e-4);
    }

    g.t.RunSeconds(7.9);
    EXPECT_TRUE(Active(tally.hiScoreContainer));
    EXPECT_EQ(Shown(tally.quantityPlayer1Tank1Text), "-") << "no counting under the display";
    EXPECT_EQ(g.run().playerSessionScore, 25000);
    g.t.RunSeconds(0.15);
    EXPECT_FALSE(Active(tally.hiScoreContainer));
    EXPECT_EQ(g.run().playerSessionScore, 0) << "the run is over once its best is shown";
    // The music fades in steps of 0.1 every 0.1 s, to silence.
    const float before = music->volume;
    g.t.RunSeconds(0.3);
    EXPECT_NEAR(before - music->volume, 0.3f, 0.11f);
    g.t.RunSeconds(1.2);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_NE(Shown(tally.quantityPlayer1Tank1Text), "-") << "counting began when the display went";
}

TEST(ScoreTally, NoDisplayWithoutANewBestAndTheBackButtonIsSelected) {
    struct Case {
        int session, hiScore;
    };
    for (Case c : {Case{15000, 20000}, Case{20000, 20000}}) {
        GameHarness g(TallyOptions(true));
        Ending end;
        end.gameOver = true;
        end.sessionScore = c.session;
        end.hiScore = c.hiScore;
        g.Boot();
        ClassicScoreScene& tally = EnterTally(g, end);
        EXPECT_FALSE(Active(tally.hiScoreContainer));
        EXPECT_FALSE(tally.hiScoreMusicContainer->GetComponent<AudioSource>()->enabled());
        EXPECT_EQ(Profile(g).playerHiScore, c.hiScore);
        g.t.RunSeconds(0.9);
        EXPECT_NE(Shown(tally.quantityPlayer1Tank1Text), "-") << "counting at once";
        EXPECT_FALSE(Active(tally.backButton));
        g.t.RunSeconds(0.2);
        EXPECT_TRUE(Active(tally.retryButton) && Active(tally.backButton));
        EXPECT_FALSE(Active(tally.nextButton));
        EXPECT_EQ(EventSystem::Of(g.t.engine())->currentSelectedGameObject(), tally.backButton.Get());
        EXPECT_EQ(g.run().playerSessionScore, c.session) << "kept until a button ends the run";
    }
}

TEST(ScoreTally, AFirstWinGivesOneCoinOnceAndAnOlderLevelNone) {
    // Through the battle: Win notes the coin when the level was the highest opened one.
    for (int maxOpened : {4, 6}) {
        GameHarness g(GameHarnessOptions::Level(4));
        ASSERT_TRUE(g.BootIntoBattle());
        Profile(g).playerMaxOpenedLevel = maxOpened;
        Profile(g).purchaseBalanceCoins = 7;
        g.t->Find("GameManager")->GetComponent<ClassicGame>()->Win();
        ASSERT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == "4_Score"; }, 60 * 4));
        const bool first = maxOpened == 4;
        g.t.RunSeconds(1.25);  // the buttons came a second after counting began
        EXPECT_EQ(g.t->Find("CoinUp(Clone)") != nullptr, first);
        g.t.RunSeconds(2);
        EXPECT_EQ(g.t->Find("CoinUp(Clone)"), nullptr) << "the coin flies once and goes";
        EXPECT_EQ(Profile(g).purchaseBalanceCoins, first ? 8 : 7);
        EXPECT_EQ(KeyValueStore(g.storePath).GetInt("audioPlayer1"), first ? 8 : 7) << "the balance is saved";
        EXPECT_FALSE(g.run().coinShow);
        EXPECT_EQ(Profile(g).playerMaxOpenedLevel, first ? 5 : 6);
    }
}

// The last enemy gone, the player pauses before the hand-off and leaves through EXIT LEVEL: the
// level is won (the next one is open and saved), so the tally shows NEXT and pays the coin, and
// no coin is left over for the tally of some later battle.
TEST(ScoreTally, AWonLevelLeftThroughThePauseMenuIsTalliedAsWonAndItsCoinPaidOnce) {
    GameHarness g(GameHarnessOptions::Level(4));
    ASSERT_TRUE(g.BootIntoBattle());
    Profile(g).playerMaxOpenedLevel = 4;
    Profile(g).purchaseBalanceCoins = 7;
    g.t.RunSeconds(2.5);  // a pause is taken from 2 s into the level
    g.t->Find("GameManager")->GetComponent<ClassicGame>()->Win();
    g.t->input().PressKey(Key::Escape);
    g.t.RunFrames(1);
    g.t->input().ReleaseKey(Key::Escape);
    g.t.RunFrames(2);  // the ad layer answers a frame later, then the menu is up
    ASSERT_TRUE(g.run().pause);
    ClassicMenuInGame& menu = *g.t->Find("GameManager")->GetComponent<ClassicMenuInGame>();
    ASSERT_TRUE(menu.exitHint.Get());
    EXPECT_EQ(menu.exitHint.Get()->GetComponent<UIText>()->text, "THE LEVEL IS WON");
    menu.ExitToMainMenuButton();
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == "4_Score"; }, 10));
    ClassicScoreScene& tally = *g.t->Find("Score")->GetComponent<ClassicScoreScene>();
    g.t.RunSeconds(1.25);
    EXPECT_TRUE(Active(tally.nextButton));
    EXPECT_FALSE(Active(tally.retryButton));
    EXPECT_NE(g.t->Find("CoinUp(Clone)"), nullptr);
    EXPECT_EQ(Profile(g).purchaseBalanceCoins, 8);
    EXPECT_EQ(KeyValueStore(g.storePath).GetInt("ProgressLevel"), 5);
    EXPECT_FALSE(g.run().coinShow);
}

// A coin noted by a win and never paid (a tally that found the battle lost) goes with that
// tally: the next one, of an older level, pays none.
TEST(ScoreTally, ACoinNotPaidByItsOwnTallyIsNotPaidByALaterOne) {
    GameHarness g(TallyOptions());
    Ending lost;
    lost.gameOver = true;
    lost.coin = true;
    g.Boot();
    Profile(g).purchaseBalanceCoins = 7;
    EnterTally(g, lost);
    g.t.RunSeconds(1.25);
    EXPECT_FALSE(g.run().coinShow);
    EXPECT_EQ(Profile(g).purchaseBalanceCoins, 7);
}

TEST(ScoreTally, TheLastLevelCountsOnlyOnceItsMessageIsClosed) {
    GameHarness g(TallyOptions());
    Ending end;
    end.level = ClassicScoreScene::kLastLevel;
    g.Boot();
    ClassicScoreScene& tally = EnterTally(g, end);
    GameObject* box = g.t->Find("MessageBox(Clone)");
    ASSERT_NE(box, nullptr);
    auto* message = box->GetComponent<MessageBox>();
    EXPECT_TRUE(Active(message->classicGameCompleteContainer));
    // Long enough for rows and buttons to have appeared in an ordinary tally, so their absence
    // shows that the message holds back both.
    g.t.RunSeconds(3);
    EXPECT_EQ(Shown(tally.quantityPlayer1Tank1Text), "-");
    EXPECT_FALSE(Active(tally.nextButton));
    message->Button_Push("Close");
    g.t.RunSeconds(0.2);
    EXPECT_EQ(g.t->Find("MessageBox(Clone)"), nullptr);
    // Counting starts from its first tick once the box is gone, and the one-second wait for the
    // buttons is measured from there too.
    EXPECT_EQ(Shown(tally.quantityPlayer1Tank1Text), "0");
    g.t.RunSeconds(1);
    EXPECT_TRUE(Active(tally.nextButton));
}

// The tally after a win (Next, Menu) or a game over (Retry, Menu), with the buttons shown.
struct Pressing {
    GameHarness g{TallyOptions(true)};
    // A pointer and not a reference, because the component exists only after the constructor body
    // has booted the game and entered the tally.
    ClassicScoreScene* tally = nullptr;
    explicit Pressing(bool gameOver) {
        Ending end;
        end.gameOver = gameOver;
        end.level = 7;
        g.Boot();
        // Differs from the 2 lives that a retry gives, so carrying lives over and resetting them
        // can be told apart.
        g.run().playerLife = 4;
        tally = &EnterTally(g, end);
        // Past the one-second wait for the buttons, though the rows are still counting. The
        // default session score sets no new best, so no eight-second display delays them after a
        // game over.
        g.t.RunSeconds(1.2);
    }
    // Runs a frame after the press and another after the release, so the game sees both and the
    // next call counts as a new press.
    void Key(Key k) {
        g.t->input().PressKey(k);
        g.t.RunFrames(1);
        g.t->input().ReleaseKey(k);
        g.t.RunFrames(1);
    }
    void Click(const ObjectRef& button, int pointer) {
        // Aims at the middle of the button in screen pixels. The pointer id decides whether the
        // press comes from the mouse or from a finger.
        const PixelRect r = RectTransform::FrameOf(*button).ScreenRect();
        const float x = static_cast<float>(r.x + r.w / 2), y = static_cast<float>(r.y + r.h / 2);
        g.t->input().PointerDown(pointer, x, y);
        g.t.RunFrames(1);
        g.t->input().PointerUp(pointer, x, y);
        g.t.RunFrames(1);
    }
    // Gives the scene change asked for by a button the frames it needs to finish.
    void Settle() { g.t.RunFrames(3); }
};

TEST(ScoreTallyButtons, NextKeepsTheRunAndGoesOnToTheNextLevel) {
    // Keys (Next is selected after a win), pad A, mouse and touch.
    for (int way = 0; way < 4; ++way) {
        Pressing p(false);
        // A user level is marked as pending so that the check for 0 below shows Next clearing it.
        p.g.run().constructedLevel = 1;
        if (way == 0) p.Key(Key::Enter);
        if (way == 1) {
            p.g.t->input().PressPad(PadButton::A);
            p.g.t.RunFrames(1);
        }
        if (way == 2) p.Click(p.tally->nextButton, Pointer::kMouseId);
        if (way == 3) p.Click(p.tally->nextButton, 3);
        p.Settle();
        EXPECT_EQ(p.g.t->ActiveScene(), "3_Game") << "way " << way;
        // Pressing enters the tally with level 7, so the next one is 8.
        EXPECT_EQ(p.g.run().currentLevelNumber, 8);
        EXPECT_EQ(p.g.run().constructedLevel, 0);
        EXPECT_EQ(p.g.run().playerSessionScore, 4100);
        EXPECT_EQ(p.g.run().playerLife, 4) << "lives carry over";
    }
}

TEST(ScoreTallyButtons, RetryAfterAGameOverReplaysTheLevelFromScratch) {
    Pressing p(true);
    EXPECT_EQ(EventSystem::Of(p.g.t.engine())->currentSelectedGameObject(), p.tally->backButton.Get());
    // Menu is selected first after a game over, so Retry has to be reached with a key before Enter
    // can press it.
    p.Key(Key::Right);
    EXPECT_EQ(EventSystem::Of(p.g.t.engine())->currentSelectedGameObject(), p.tally->retryButton.Get());
    p.Key(Key::Enter);
    p.Settle();
    EXPECT_EQ(p.g.t->ActiveScene(), "3_Game");
    EXPECT_EQ(p.g.run().currentLevelNumber, 7);
    EXPECT_EQ(p.g.run().playerSessionScore, 0);
    EXPECT_EQ(p.g.run().playerLife, 2);
}

TEST(ScoreTallyButtons, MenuEndsTheRun) {
    for (int way = 0; way < 3; ++way) {
        // The first way ends in a game over, where Enter lands on Menu; the other two follow a
        // win, where Next is the selected button.
        Pressing p(way == 0);
        if (way == 0) p.Key(Key::Enter);  // Menu is selected after a game over
        if (way == 1) p.Click(p.tally->backButton, Pointer::kMouseId);
        if (way == 2) p.Key(Key::Escape);  // the back key
        p.Settle();
        EXPECT_EQ(p.g.t->ActiveScene(), "1_Menu");
        EXPECT_EQ(p.g.run().playerSessionScore, 0);
        // The run's score is cleared but the level number stays.
        EXPECT_EQ(p.g.run().currentLevelNumber, 7);
    }
}

TEST(ScoreTallyButtons, TwoPressesInOneFrameLeaveOnce) {
    Pressing p(false);
    // The handlers are called directly with no frame between them, so the scene is still the tally
    // for all three. The first call decides: the level goes from 7 to 8 and not to 9, and Menu
    // does not take over.
    p.tally->OnButtonNext();
    p.tally->OnButtonNext();
    p.tally->OnButtonMenu();
    p.Settle();
    EXPECT_EQ(p.g.t->ActiveScene(), "3_Game");
    EXPECT_EQ(p.g.run().currentLevelNumber, 8);
}

TEST(ScoreLabels, ALabelOnlyShowsPointsAndGoesAfterItsFlight) {
    // The kill or the pick-up adds the points; a label made on its own adds none.
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    g.run().playerSessionScore = 1000;
    ObjectRef label(*g.t->Instantiate("ScoreLabel300", Vec3{0, -10, 0}));
    EXPECT_EQ(g.battle().playerScoreAtThisLevel, 0);
    EXPECT_EQ(g.run().playerSessionScore, 1000);
    g.t.RunSeconds(0.55);
    EXPECT_TRUE(label);
    g.t.RunSeconds(0.1);
    EXPECT_FALSE(label);
}

}  // namespace
}  // namespace iv
