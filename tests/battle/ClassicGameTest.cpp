// The game state and the battle controller: stages, level start, hand-off timing, the shovel
// ring, continue and game over.
#include <gtest/gtest.h>

#include "battle/ClassicGame.h"
#include "enemies/ClassicNPCController.h"
#include "game/UserProfileModule.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIText.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// The controller lives in the battle scene, so this may be called only once that scene is loaded.
ClassicGame& Controller(GameHarness& g) { return *g.t->Find("GameManager")->GetComponent<ClassicGame>(); }

// A stage spans 35 levels, so 35 is still stage 1 and 36 begins stage 2. Levels below 1 count as
// stage 1, and from 176 on the stage stays at 6.
TEST(ClassicGameState, StageOfLevel) {
    const std::pair<int, int> table[] = {{-3, 1},  {0, 1},   {1, 1},   {35, 1},  {36, 2},  {70, 2},  {71, 3},
                                         {105, 3}, {106, 4}, {140, 4}, {141, 5}, {175, 5}, {176, 6}, {400, 6}};
    for (auto [level, stage] : table) EXPECT_EQ(ClassicGame::StageOfLevel(level), stage) << "level " << level;
}

TEST(ClassicGameState, StartLevelSetsLivesClassAndStage) {
    GameHarness g;
    g.Boot();
    // Set beforehand to show that starting a level takes the coat away and does not carry it over.
    g.run().player1PantoneEnable = true;
    ClassicGame::StartLevel(g.t.engine(), 40);
    EXPECT_EQ(g.run().currentStage, 2);
    EXPECT_EQ(g.run().playerClass, 2);
    EXPECT_EQ(g.run().playerLife, 2);
    EXPECT_FALSE(g.run().player1PantoneEnable);
    // The class follows the stage here: level 40 lies in stage 2 and gives class 2, while level 1
    // brings it back to 1.
    ClassicGame::StartLevel(g.t.engine(), 1);
    EXPECT_EQ(g.run().playerClass, 1);
    // StartLevel only asks for the scene; the change happens in the frames that follow.
    g.t.RunFrames(2);
    EXPECT_EQ(g.t->ActiveScene(), "3_Game");
}

// The frame in which the score scene took over, as game time, or -1.
double HandOffTime(GameHarness& g, int maxFrames) {
    // The frame limit is also how long a test watches, so -1 means that no hand-off came within
    // that many frames.
    for (int i = 0; i < maxFrames; ++i) {
        g.t.RunFrames(1);
        if (g.t->ActiveScene() == "4_Score") return g.t->time().time;
    }
    return -1;
}

TEST(ClassicGameController, GameOverHandsOffWithinTheDeadlineSecond) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->time().time >= 7.7; }));
    const double at = g.t->time().time;
    Controller(g).GameOver(5);
    const double handOff = HandOffTime(g, 60 * 10);
    // The tick runs every 0.05 s; the request comes at the first tick inside the deadline second.
    EXPECT_GE(handOff, std::trunc(at + 5));
    EXPECT_LT(handOff, std::trunc(at + 5) + 0.1);
}

// The enemies at -13 and -11.9 lie on either side of the line below which a continue clears the
// field, so one goes and the other stays.
TEST(ClassicGameController, ContinueCancelsTheHandOffAndClearsTheLowerField) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    g.t.RunSeconds(2);
    auto enemy = [&](float y) {
        GameObject& o = g.t->CreateObject("NPC_test");
        o.tag = "NPC";
        o.SetPosition({4, y, 0});
        o.AddComponent<ClassicNPCController>();
        g.battle().nowNPCOnTheMap += 1;  // on the field, as the spawner would count it
        return ObjectRef(o);
    };
    ObjectRef low = enemy(-13), high = enemy(-11.9f);
    ClassicGame& game = Controller(g);
    game.GameOver(4);
    g.t.RunFrames(1);
    game.GameOver(5);  // a second cause: still one banner, later deadline
    g.t.RunFrames(1);
    int banners = 0;
    // Entries in the object list can be null, so each is tested before its name is read.
    for (auto& o : g.t->Objects())
        if (o && o->name == "GameOverText(Clone)") ++banners;
    EXPECT_EQ(banners, 1);

    game.StopGameOver();
    g.t.RunFrames(1);
    EXPECT_FALSE(low);
    EXPECT_TRUE(high);
    EXPECT_FALSE(g.battle().gameOver);
    EXPECT_EQ(g.run().playerLife, 3);
    // The watch outlasts both deadlines, 4 s and 5 s, so neither request may survive the continue.
    // It also gives the banner time to go before the next check.
    EXPECT_EQ(HandOffTime(g, 60 * 8), -1) << "a continued battle must not end";
    EXPECT_EQ(g.t->Find("GameOverText(Clone)"), nullptr) << "the banner goes 1.5 s after a continue";
}

TEST(ClassicGameController, WinOpensTheNextLevelOnlyFromTheHighest) {
    // Level 3 is won twice: as the highest opened level, which opens 4, and with 5 already open,
    // which must change nothing.
    for (int maxOpened : {3, 5}) {
        GameHarness g(GameHarnessOptions::Level(3));
        ASSERT_TRUE(g.BootIntoBattle());
        auto* profile = Modules::Of(g.t.engine()).userProfile.Get();
        ASSERT_NE(profile, nullptr);
        // Changed in memory only. With 5 already open the win saves no progress, so the store read
        // below gives its default of 1.
        profile->playerMaxOpenedLevel = maxOpened;
        Controller(g).Win();
        EXPECT_TRUE(g.battle().gameWin);
        EXPECT_EQ(profile->playerMaxOpenedLevel, maxOpened == 3 ? 4 : 5);
        // On disk at once: closing the game before the tally keeps the opened level.
        EXPECT_EQ(KeyValueStore(g.storePath).GetInt("ProgressLevel", 1), maxOpened == 3 ? 4 : 1);
        EXPECT_NE(HandOffTime(g, 60 * 4), -1) << "the score scene follows 3 s after the win";
    }
}

// What stands on the eight ring cells: "Armor", "Brick" or "" per cell.
std::vector<std::string> Ring(GameHarness& g) {
    // The cells run up the left side, across the top and down the right. The bottom is open
    // because the ring ends at the last row of the field.
    const Vec2 cells[] = {{-1.5f, -25.5f}, {-1.5f, -24.5f}, {-1.5f, -23.5f}, {-0.5f, -23.5f},
                          {0.5f, -23.5f},  {1.5f, -23.5f},  {1.5f, -24.5f},  {1.5f, -25.5f}};
    std::vector<std::string> out;
    auto* physics = g.t->GetSystem<PhysicsWorld>();
    for (Vec2 c : cells) {
        std::string found;
        // The point lies 0.2 off the cell's centre, inside one brick piece and not on the seam of
        // four. Objects being destroyed are skipped, since the old ring may still be present in
        // the frame of a change.
        for (Collider2D* col : physics->OverlapPointAll({c.x + 0.2f, c.y + 0.2f}))
            if (!col->gameObject().IsBeingDestroyed() &&
                (col->gameObject().tag == "Armor" || col->gameObject().tag == "Brick"))
                found = col->gameObject().tag;
        out.push_back(found);
    }
    return out;
}

// The eight cells must agree, so a ring caught half changed counts as neither armour nor brick.
bool All(const std::vector<std::string>& ring, const std::string& tag) {
    for (auto& r : ring)
        if (r != tag) return false;
    return true;
}

// The bonus starts at 10 s of level time: solid armour until about 26 s, blinking until about 30
// s, then brick, so 20 s in all. Small gaps around 26 and 30 are left unchecked, because the
// change may fall a few frames to either side.
TEST(ClassicGameController, ShovelRingIsArmourThenBlinksThenBrick) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    EXPECT_TRUE(All(Ring(g), "Brick")) << "every map starts with brick on the ring";
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->time().timeSinceLevelLoad() >= 10; }));
    Controller(g).EnableShovelBonus();
    g.t.RunFrames(1);
    bool sawBrickWhileBlinking = false, sawArmourWhileBlinking = false;
    while (g.t->time().timeSinceLevelLoad() < 31) {
        g.t.RunFrames(1);
        const double now = g.t->time().timeSinceLevelLoad();
        auto ring = Ring(g);
        if (now < 25.95) {
            ASSERT_TRUE(All(ring, "Armor")) << "at " << now;
        } else if (now > 26.1 && now < 29.9) {
            // The flags only gather evidence over the blinking seconds; no single frame is
            // required to show either material.
            sawBrickWhileBlinking |= All(ring, "Brick");
            sawArmourWhileBlinking |= All(ring, "Armor");
        } else if (now > 30.1) {
            ASSERT_TRUE(All(ring, "Brick")) << "at " << now;
        }
    }
    EXPECT_TRUE(sawBrickWhileBlinking && sawArmourWhileBlinking);
    EXPECT_FALSE(g.battle().shovelBonusEnable);
}

// Live pieces standing on the ring's cells: {armour tiles, brick pieces}.
std::pair<int, int> RingPieces(GameHarness& g) {
    int armour = 0, brick = 0;
    // The box spans x from -2 to 2 and y from -26 to -23, which is the ring and the hollow inside
    // it. Whatever stands in the hollow is left out by its tag.
    for (Collider2D* c : g.t->GetSystem<PhysicsWorld>()->OverlapBoxAll({0, -24.5f}, {4, 3}, 0)) {
        const GameObject& o = c->gameObject();
        if (o.IsBeingDestroyed()) continue;
        armour += o.tag == "Armor";
        brick += o.tag == "Brick";
    }
    return {armour, brick};
}

// Ring notes one tag per cell and would miss one layer lying over another, so this test counts
// pieces. A brick tile has four, so eight tiles make 32; an armour tile counts once, so the ring
// makes 8.
TEST(ClassicGameController, ShovelRingChangesLeaveNoPiecesOfTheOldRing) {
    GameHarness g(GameHarnessOptions::Level(1));
    ASSERT_TRUE(g.BootIntoBattle());
    EXPECT_EQ(RingPieces(g), (std::pair<int, int>{0, 32})) << "eight whole brick tiles at the start";
    Controller(g).EnableShovelBonus();
    g.t.RunFrames(1);
    EXPECT_EQ(RingPieces(g), (std::pair<int, int>{8, 0})) << "armour only, not armour over half bricks";
    // One second longer than the bonus lasts, so the brick ring must be back.
    g.t.RunSeconds(21);
    ASSERT_FALSE(g.battle().shovelBonusEnable);
    EXPECT_EQ(RingPieces(g), (std::pair<int, int>{0, 32})) << "eight brick tiles again, one layer";
}

// A player who has won no level yet is told what the battle is about; later battles are not.
TEST(ClassicGameController, TheGoalIsToldUntilTheFirstWin) {
    // With 1 as the highest opened level no level has been won yet; 2 means the first one has.
    for (int maxOpened : {1, 2}) {
        SCOPED_TRACE(maxOpened);
        GameHarness g(GameHarnessOptions::Level(1));
        // Written to the store before the boot, so the profile loads it as if saved by an earlier
        // session.
        KeyValueStore(g.storePath).SetInt("ProgressLevel", maxOpened);
        ASSERT_TRUE(g.BootIntoBattle());
        g.t.RunFrames(2);
        const GameObject* goal = g.t->Find("GoalText");
        // The text object exists in both cases; for a player with a win behind them it is merely
        // empty.
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->GetComponent<UIText>()->text, maxOpened == 1 ? "PROTECT THE EAGLE AND DESTROY 20 TANKS" : "");
        g.t.RunSeconds(5.1);
        EXPECT_EQ(g.t->Find("GoalText"), nullptr) << "it goes with the start of the battle";
    }
}

}  // namespace
}  // namespace iv
