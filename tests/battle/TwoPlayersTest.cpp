// Two players on one screen: the second tank and its own record, the enemy wave of two players,
// kills and bonuses credited to the player who made them, the battle that goes on while one
// player has tanks, the other player's shot that stuns, each player's keys, and the tally that
// adds both players' points to the profile.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleWorld.h"
#include "battle/CameraControl.h"
#include "battle/ClassicBullet.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerFire.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCSpawn.h"
#include "game/Modules.h"
#include "game/UserProfileModule.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/UIText.h"

namespace iv::test {

namespace {
BattleOptions TwoPlayers(bool enemies = false) {
    BattleOptions o;
    o.players = 2;
    o.enemies = enemies;
    return o;
}

ClassicPlayerMove* Move(BattleWorld& w, int player) { return ClassicPlayerMove::MoveOf(w.engine(), player); }

// Both tanks on the field and out of their spawn second (and, if asked, their spawn shield).
void WaitForBothTanks(BattleWorld& w, bool shieldOff = false) {
    // A new tank's spawn second begins at its first frame.
    ASSERT_TRUE(w.FramesUntil([&] { return Move(w, 1) && Move(w, 2) && Move(w, 1)->spawnState; }, 60 * 3));
    ASSERT_TRUE(w.FramesUntil(
        [&] {
            for (int p = 1; p <= 2; ++p) {
                ClassicPlayerMove* m = Move(w, p);
                if (!m || m->spawnState) return false;
                if (shieldOff && m->GetComponent<Shield>()->shieldEnable) return false;
            }
            return true;
        },
        60 * 8));
}

std::string Text(BattleWorld& w, const char* name) {
    GameObject* o = w->Find(name);
    return o ? o->GetComponent<UIText>()->text : "-";
}

// A player's bullet flying up from `at`, fired by that player.
GameObject& ShotOf(BattleWorld& w, int player, Vec2 at, const char* flight = "Bullet_Up") {
    GameObject& shot = w.Shoot(flight, at, "Player", 1);
    shot.name = "Bullet_Player" + std::to_string(player);
    shot.GetComponent<ClassicBullet>()->player = player;
    shot.GetComponent<Collider2D>()->noCollisionGroup = player;
    return shot;
}
}  // namespace

TEST(TwoPlayers, EachTankHasItsSpawnPointColoursAndLives) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w);
    EXPECT_EQ(w.battle().numberOfPlayers, 2);
    ClassicPlayerMove* one = Move(w, 1);
    ClassicPlayerMove* two = Move(w, 2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->name(), "Player1");
    EXPECT_EQ(two->name(), "Player2");
    // Either side of the eagle at (0, -25), the same distance away.
    EXPECT_EQ(one->Position().x, -4);
    EXPECT_EQ(two->Position().x, 4);
    EXPECT_EQ(one->Position().y, two->Position().y);
    // The first tank of each is free.
    EXPECT_EQ(Text(w, "Player1LivesPanel"), "2");
    EXPECT_EQ(Text(w, "Player2LivesPanel"), "2");
    // Player 2's tank animates its own pictures: player 1's, repainted.
    EXPECT_NE(one->GetComponent<Animator>()->controller, two->GetComponent<Animator>()->controller);
    const SpriteLibrary& sprites = RenderSystem::Of(w.engine())->sprites();
    for (const char* frame : {"c1_up_0", "c2_left_1", "c4_down_0"}) {
        const SpritePtr gold = sprites.Find(std::string("player_") + frame);
        const SpritePtr violet = sprites.Find(std::string("player2_") + frame);
        ASSERT_TRUE(gold && violet) << frame;
        ASSERT_EQ(gold->pixels.size(), violet->pixels.size());
        size_t repainted = 0;
        for (size_t i = 0; i < gold->pixels.size(); ++i) {
            EXPECT_EQ(gold->pixels[i].a, violet->pixels[i].a) << "the same outline";
            repainted += gold->pixels[i] != violet->pixels[i];
        }
        EXPECT_GT(repainted, gold->pixels.size() / 5) << frame << ": clearly told apart";
    }

    // A lost tank of player 2 takes player 2's reserve only, and comes back at its own point.
    two->DestroyObject();
    ASSERT_TRUE(w.FramesUntil([&] { return Move(w, 2) && Move(w, 2) != two; }, 10));
    EXPECT_EQ(w.run().player2Life, 1);
    EXPECT_EQ(w.run().playerLife, 2);
    EXPECT_EQ(Text(w, "Player2LivesPanel"), "1");
    EXPECT_EQ(Move(w, 2)->Position().x, 4);
}

TEST(TwoPlayers, TheEnemyWaveIsTheOneOfTwoPlayers) {
    BattleWorld w(TwoPlayers(true));
    int most = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        w.Frame();
        most = std::max(most, w.battle().nowNPCOnTheMap);
    }
    // Level 1 (stage 1): 4 + 2 alive at once, and (190 - 4 - 20) / 60 s between spawns.
    EXPECT_EQ(most, 6);
    EXPECT_FLOAT_EQ(w.battle().spawnInterval, (190.0f - 4.0f - 20.0f) / 60.0f);
    EXPECT_FLOAT_EQ(ClassicNPCSpawn::SpawnIntervalFor(1, 2), (190.0f - 4.0f - 20.0f) / 60.0f);
    EXPECT_EQ(ClassicNPCSpawn::MaxRealtimeNPCFor(1, 2), 6);
    EXPECT_EQ(ClassicNPCSpawn::MaxRealtimeNPCFor(4, 2), 8);
}

TEST(TwoPlayers, AKillAndABonusGoToThePlayerWhoMadeThem) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w);
    w.ClearMap();
    // Player 2's shot kills a basic tank.
    w.PlaceEnemy({6, -10});
    ShotOf(w, 2, {6, -13});
    ASSERT_TRUE(w.FramesUntil([&] { return w.battle().KillsOfType(1) == 1; }, 60));
    const BattleState& b = w.battle();
    EXPECT_EQ(b.KillsOf(2, 1), 1);
    EXPECT_EQ(b.KillsOf(1), 0);
    EXPECT_EQ(b.scoreOfPlayer[2], 100);
    EXPECT_EQ(b.scoreOfPlayer[1], 0);
    EXPECT_EQ(b.playerScoreAtThisLevel, 100);
    EXPECT_EQ(w.run().player2SessionScore, 100);
    EXPECT_EQ(w.run().playerSessionScore, 0);

    // A star taken by player 2's tank upgrades player 2, and its points are player 2's.
    const Vec3 at = Move(w, 2)->Position();
    w.Place("Bonus_Star", {at.x, at.y});
    w.Seconds(0.2);
    EXPECT_EQ(w.run().player2Class, 2);
    EXPECT_EQ(w.run().playerClass, 1);
    EXPECT_EQ(b.scoreOfPlayer[2], 600);
    EXPECT_EQ(w.run().playerSessionScore, 0);
    // A life taken by player 1 is player 1's.
    const Vec3 at1 = Move(w, 1)->Position();
    w.Place("Bonus_Live", {at1.x, at1.y});
    w.Seconds(0.2);
    EXPECT_EQ(w.run().playerLife, 3);
    EXPECT_EQ(w.run().player2Life, 2);
    EXPECT_EQ(Text(w, "Player1LivesPanel"), "3");
    EXPECT_EQ(b.scoreOfPlayer[1], 500);
}

TEST(TwoPlayers, ThePlayerWithTanksPlaysOnUntilBothAreOut) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w);
    w.run().playerLife = 0;
    Move(w, 1)->DestroyObject();
    w.Seconds(2);
    EXPECT_FALSE(w.battle().gameOver) << "player 2 still has a tank and the eagle stands";
    EXPECT_TRUE(w.battle().playerOut[1]);
    EXPECT_EQ(Move(w, 1), nullptr) << "player 1 waits";
    ASSERT_NE(Move(w, 2), nullptr);
    EXPECT_TRUE(Move(w, 2)->IsActiveAndEnabled()) << "player 2's tank still drives";

    // Player 2 loses a reserve tank: still not over.
    Move(w, 2)->DestroyObject();
    w.Seconds(2);
    EXPECT_FALSE(w.battle().gameOver);
    w.run().player2Life = 0;
    ASSERT_NE(Move(w, 2), nullptr);
    Move(w, 2)->DestroyObject();
    w.Frame();
    EXPECT_TRUE(w.battle().gameOver) << "both are out";
}

TEST(TwoPlayers, TheOtherPlayersShotStunsTheTankInsteadOfDestroyingIt) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w, true);
    w.ClearMap();
    ClassicPlayerMove* two = Move(w, 2);
    const Vec3 at = two->Position();
    ShotOf(w, 1, {at.x, at.y + 3}, "Bullet_Down");
    ASSERT_TRUE(w.FramesUntil([&] { return two->stunned; }, 60));
    EXPECT_EQ(Move(w, 2), two) << "not destroyed";
    EXPECT_EQ(w.run().player2Life, 2);
    // It stands while stunned, whatever its keys say, and drives again afterwards.
    const Vec3 before = two->Position();
    w.Hold(Key::Up, 2.5);
    EXPECT_NEAR(two->Position().y, before.y, 0.01);
    w.Seconds(0.6);
    EXPECT_FALSE(two->stunned);
    w.Hold(Key::Up, 0.5);
    EXPECT_GT(two->Position().y, before.y + 1);
    // A player's own shot never stops its own tank: it leaves from inside the outline.
    ClassicPlayerMove* one = Move(w, 1);
    ShotOf(w, 1, {one->Position().x, one->Position().y + 0.9f});
    w.Seconds(0.5);
    EXPECT_FALSE(one->stunned);
}

TEST(TwoPlayers, EachPlayerDrivesAndFiresWithOwnKeys) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w);
    w.ClearMap();
    ClassicPlayerMove* one = Move(w, 1);
    ClassicPlayerMove* two = Move(w, 2);
    const float y1 = one->Position().y, y2 = two->Position().y;
    w.Hold(Key::W, 0.5);
    EXPECT_GT(one->Position().y, y1 + 1);
    EXPECT_NEAR(two->Position().y, y2, 0.01);
    w.Hold(Key::Up, 0.5);
    EXPECT_GT(two->Position().y, y2 + 1);
    w->input().PressKey(Key::Enter);
    w.Frame();
    w->input().ReleaseKey(Key::Enter);
    EXPECT_EQ(ClassicPlayerFire::BulletsInFlight(w.engine(), "Bullet_Player2"), 1);
    EXPECT_EQ(ClassicPlayerFire::BulletsInFlight(w.engine(), "Bullet_Player1"), 0);
    w.Seconds(1);
    w->input().PressKey(Key::Space);
    w.Frame();
    w->input().ReleaseKey(Key::Space);
    EXPECT_EQ(ClassicPlayerFire::BulletsInFlight(w.engine(), "Bullet_Player1"), 1);
}

// A following camera looks at its player's tank, or between both, and finds a tank that came
// after the one it saw first.
TEST(TwoPlayers, AFollowingCameraLooksAtItsPlayersOrBetweenBoth) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w, true);
    w.ClearMap();
    const struct {
        int player;
        float x;
    } cases[] = {{0, 0}, {1, -4}, {2, 4}};
    for (const auto& c : cases) {
        GameObject& o = w->CreateObject("FollowCamera");
        auto& camera = o.AddComponent<CameraControl>();
        camera.player = c.player;
        w.Frame();
        EXPECT_NEAR(o.Position().x, c.x, 0.01) << "following " << c.player;
        EXPECT_NEAR(o.Position().y, -25, 0.01) << "following " << c.player;
        w->Destroy(o);
    }
    GameObject& o = w->CreateObject("FollowCamera");
    o.AddComponent<CameraControl>();
    w.Frame();
    // Player 1's tank is lost for good: the camera keeps to player 2's alone.
    w.run().playerLife = 0;
    Move(w, 1)->DestroyObject();
    w.Seconds(0.5);
    EXPECT_NEAR(o.Position().x, 4, 0.01);
    // Player 2's tank is lost and comes back: the camera follows the new one up the field.
    ClassicPlayerMove* lost = Move(w, 2);
    lost->DestroyObject();
    ASSERT_TRUE(w.FramesUntil([&] { return Move(w, 2) && Move(w, 2) != lost && Move(w, 2)->spawnState; }, 60 * 4));
    ASSERT_TRUE(w.FramesUntil([&] { return !Move(w, 2)->spawnState; }, 60 * 2));
    w.Hold(Key::Up, 0.6);
    EXPECT_NEAR(o.Position().x, 4, 0.01);
    EXPECT_GT(o.Position().y, -24);
    EXPECT_NEAR(o.Position().y, Move(w, 2)->Position().y, 0.1);
}

TEST(TwoPlayers, TheTallyAddsBothPlayersToTheProfileAndTheBestIsTheHigher) {
    BattleWorld w(TwoPlayers());
    WaitForBothTanks(w);
    UserProfileModule& profile = *Modules::Of(w.engine()).userProfile;
    profile.playerScore = 1000;
    profile.playerHiScore = 600;
    BattleState& b = w.battle();
    b.AddPoints(w.run(), 300, 1);
    b.AddPoints(w.run(), 700, 2);
    b.gameOver = true;
    w->LoadScene("4_Score");
    w.Seconds(0.5);
    ASSERT_EQ(w->ActiveScene(), "4_Score");
    EXPECT_EQ(profile.playerScore, 2000) << "both players' points";
    EXPECT_EQ(profile.playerHiScore, 700) << "the higher of the two runs";
}

}  // namespace iv::test
