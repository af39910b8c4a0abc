// Bullets: brick pieces by flight direction, armour by class, grass, the hit rules on both sides.
#include <gtest/gtest.h>

#include <set>

#include "battle/BattleWorld.h"
#include "battle/ClassiGrassController.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCController.h"
#include "enemies/ClassicNPCSpawn.h"
#include "game/BattleEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/PlayerTemplates.h"

namespace iv::test {

namespace {
// A tile that is gone gives an empty set, the same as a tile with no pieces left. Pieces already
// marked for destruction are skipped, because they can stay among the children for a while.
std::set<std::string> PiecesLeft(const ObjectRef& tile) {
    std::set<std::string> names;
    if (tile)
        for (GameObject* piece : tile->Children())
            if (!piece->IsBeingDestroyed()) names.insert(piece->name);
    return names;
}

// Counts the bonuses that the battle's carriers make due, as the bonus generator hears them.
class BonusCounter : public Component {
public:
    // Counts events, whatever they carry, so a test can tell one bonus from two.
    int calls = 0;
    void Awake() override {
        BattleEvents::Of(engine()).carrierHit.Connect(*this, [this](const CarrierHit&) { ++calls; });
    }
};
}  // namespace

// The expected sets give the layout of the pieces: 1 and 2 on top, 3 and 4 below, with 1 and 3 on
// the left. A bullet flying up strikes 3 and 4 and leaves 1 and 2.
TEST(Bullet, BreaksTheHalfOfABrickTileFacingItsFlightThenTheRest) {
    using namespace scenes;
    // Each shot starts a quarter unit off the tile's centre line, over one row or column of
    // pieces, yet the whole facing half must go.
    struct Case {
        const char* bullet;
        Vec2 tile, from;
        std::set<std::string> leftAfterFirst;
    } cases[] = {
        {kBulletUp, {-8.5f, -10.5f}, {-8.75f, -14}, {"Block_Brick_1", "Block_Brick_2"}},
        {kBulletDown, {-3.5f, -10.5f}, {-3.75f, -7}, {"Block_Brick_3", "Block_Brick_4"}},
        {kBulletRight, {4.5f, -5.5f}, {1, -5.25f}, {"Block_Brick_2", "Block_Brick_4"}},
        {kBulletLeft, {4.5f, -16.5f}, {8, -16.25f}, {"Block_Brick_1", "Block_Brick_3"}},
    };
    BattleWorld w;
    w.ClearMap();
    // ObjectRef turns false once its object is destroyed, so the tiles can still be asked about
    // after the shots.
    std::vector<ObjectRef> tiles;
    for (const Case& c : cases) tiles.push_back(w.Place("Block_Brick", c.tile));
    // The four tiles stand far apart, so one world can run all four shots at once.
    for (const Case& c : cases) w.Shoot(c.bullet, c.from, "Player", 3);
    w.Seconds(0.5);
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(PiecesLeft(tiles[i]), cases[i].leftAfterFirst) << cases[i].bullet;
    // The same shots again, now at class 1, meet the half left standing and must finish the tile.
    for (const Case& c : cases) w.Shoot(c.bullet, c.from, "Player", 1);
    w.Seconds(0.5);
    for (size_t i = 0; i < tiles.size(); ++i) EXPECT_FALSE(tiles[i]) << cases[i].bullet;
}

// A whole brick is one drawing, the same pixels as its four pieces; from the first hit on its
// pieces draw themselves, the struck ones too until they are gone.
TEST(Bullet, AWholeBrickIsOnePictureUntilItsFirstPieceGoes) {
    using namespace scenes;
    BattleWorld w;
    w.ClearMap();
    GameObject& brick = w.Place("Block_Brick", {-8.5f, -10.5f});
    // A renderer counts as drawing only when it is enabled and its object is active. An object
    // without a renderer counts as not drawing.
    const auto drawing = [](GameObject& o) {
        auto* r = o.GetComponent<SpriteRenderer>();
        return r && r->IsActiveAndEnabled();
    };
    const auto piecesDrawing = [&] {
        int n = 0;
        for (GameObject* piece : brick.Children()) n += drawing(*piece);
        return n;
    };
    w.Frame();
    EXPECT_TRUE(drawing(brick));
    EXPECT_EQ(piecesDrawing(), 0);
    w.Draw();
    // This is a copy by value. A reference would show the second drawing too, and the comparison
    // would prove nothing.
    const Framebuffer whole = w->GetSystem<RenderSystem>()->frame();
    // The same field drawn by the pieces themselves.
    brick.GetComponent<SpriteRenderer>()->SetEnabled(false);
    for (GameObject* piece : brick.Children()) piece->GetComponent<SpriteRenderer>()->SetEnabled(true);
    w.Draw();
    EXPECT_TRUE(w->GetSystem<RenderSystem>()->frame().rgba == whole.rgba) << "the whole brick's pixels are its pieces'";
    // Puts back the state the game itself had set up. Otherwise the checks after the shot would
    // see this test's switches, not the game's.
    brick.GetComponent<SpriteRenderer>()->SetEnabled(true);
    for (GameObject* piece : brick.Children()) piece->GetComponent<SpriteRenderer>()->SetEnabled(false);

    w.Shoot(kBulletUp, {-8.75f, -14}, "Player", 1);
    // Stops at the first frame in which a struck piece has left the children, so the checks below
    // see the change-over at once. Without a hit it fails after 120 frames.
    ASSERT_TRUE(w.FramesUntil([&] { return brick.Children().size() < 4; }, 120));
    EXPECT_FALSE(drawing(brick));
    EXPECT_EQ(piecesDrawing(), 2);
    EXPECT_EQ(PiecesLeft(ObjectRef(&brick)), (std::set<std::string>{"Block_Brick_1", "Block_Brick_2"}));
}

// Class 4 is the step that matters: it takes a whole brick tile in one hit and breaks armour,
// where class 3 leaves the armour standing. The gray block withstands even class 5.
TEST(Bullet, StrongBulletsTakeWholeBricksAndArmourWeakOnesStopAtArmour) {
    using namespace scenes;
    struct Case {
        const char* tile;
        int bulletClass;
        bool survives;
    } cases[] = {
        {"Block_Brick", 4, false}, {"Block_Armor", 3, true}, {"Block_Armor", 4, false},
        {"Block_Armor", 5, false}, {"Block_Gray", 5, true},
    };
    BattleWorld w;
    w.ClearMap();
    std::vector<ObjectRef> tiles;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Gives each case its own lane, 4 units apart: x is -10.5, -6.5, -2.5, 1.5 and 5.5, so no
        // bullet meets a neighbour's tile.
        const float x = -10.5f + 4.0f * static_cast<float>(i);
        tiles.push_back(w.Place(cases[i].tile, {x, -8.5f}));
        w.Shoot(kBulletUp, {x, -14}, "Player", cases[i].bulletClass);
    }
    w.Seconds(0.6);
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(static_cast<bool>(tiles[i]), cases[i].survives) << cases[i].tile << " class " << cases[i].bulletClass;
    // All the shots carry this name, so finding none shows that the tiles which survived used up
    // their bullets too.
    EXPECT_EQ(w->Find("Bullet_Player1"), nullptr);
}

TEST(Bullet, OnlyClassFiveBurnsGrassAndOnlyFromStageThree) {
    using namespace scenes;
    // Without the controller component, class 5 burns grass at stage 3 and not at stage 2. With
    // it, class 5 burns grass even at stage 1, while class 4 still does not.
    struct Case {
        int stage, bulletClass;
        bool withController, burnt;
    } cases[] = {
        {2, 5, false, false}, {3, 5, false, true}, {6, 4, false, false}, {1, 5, true, true}, {1, 4, true, false},
    };
    for (const Case& c : cases) {
        BattleWorld w;
        w.ClearMap();
        // Only the stage number changes between cases; the battle itself stays the one loaded for
        // level 1.
        w.run().currentStage = c.stage;
        GameObject& grass = w.Place("Block_Grass", {0.5f, -8.5f});
        if (c.withController) grass.AddComponent<ClassiGrassController>();
        // The plain reference would dangle once the grass has burnt, so the check goes through an
        // ObjectRef.
        ObjectRef grassRef(grass);
        // The bullet may have ended its flight by the time it is checked. If it still exists, a
        // velocity of 17 over half a second has carried it about 8.5 units, from -14 to around
        // -5.5, well past the grass.
        ObjectRef bullet = w.Shoot(kBulletUp, {0.5f, -14}, "Player", c.bulletClass);
        w.Seconds(0.5);
        EXPECT_EQ(!grassRef, c.burnt) << "stage " << c.stage << " class " << c.bulletClass;
        // Grass never stops a bullet.
        EXPECT_TRUE(bullet ? bullet->Position().y > -8 : true);
    }
}

// Five tanks stand in separate lanes and take one class 1 shot each, so every difference in the
// outcome comes from the tank: its health, pantone, shield or bonus.
TEST(Bullet, PlayerBulletsApplyTheEnemyHitRules) {
    using namespace scenes;
    BattleWorld w;
    w.ClearMap();
    auto& bonuses = w->FindWithTag("GameManager")->AddComponent<BonusCounter>();
    const int npcLayer = w->GetSystem<PhysicsWorld>()->Layers().NameToLayer("NPC");
    const int npcPantoneLayer = w->GetSystem<PhysicsWorld>()->Layers().NameToLayer("NPCPantone");

    ObjectRef plain = w.PlaceEnemy({-9, -6}, 1, "2");
    ObjectRef heavy = w.PlaceEnemy({-4, -6}, 2, "4");
    ObjectRef coated = w.PlaceEnemy({1, -6}, 1, "1");
    // PlaceEnemy makes a bare tank, so the coat needs both its flag and its layer set here. The
    // test later expects the hit to undo both.
    coated->GetComponent<ClassicNPCController>()->pantoneEnable = true;
    coated->layer = npcPantoneLayer;
    ObjectRef shielded = w.PlaceEnemy({6, -6}, 1, "1");
    shielded->GetComponent<Shield>()->shieldEnable = true;
    // A value far beyond the 0.6 s of this test, so the shield does not run out before the bullet
    // arrives.
    shielded->GetComponent<Shield>()->shieldDisableTime = 100;
    // Health 2 lets the carrier outlive the hit, so its blink can be read afterwards.
    ObjectRef carrier = w.PlaceEnemy({10, -6}, 2, "3");
    carrier->GetComponent<ClassicNPCController>()->blink = 100;
    for (float x : {-9.f, -4.f, 1.f, 6.f, 10.f}) w.Shoot(kBulletUp, {x, -12}, "Player", 1);
    w.Seconds(0.6);

    EXPECT_FALSE(plain);
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType2, 1);
    // The next enemy may come 1.5 s early: the spawn clock is set back from the moment of the kill.
    EXPECT_GT(w.run().lastSpawnTime, w->time().fixedUnscaledTime - 0.6 - 1.5);
    // The kill fell somewhere in the last 0.6 s and the clock is set 1.5 s before it, so the value
    // must lie between 2.1 s and 1.5 s ago.
    EXPECT_LT(w.run().lastSpawnTime, w->time().fixedUnscaledTime - 1.5);
    ASSERT_TRUE(heavy);
    EXPECT_EQ(heavy->GetComponent<ClassicNPCController>()->health, 1);
    // A hit that only wounds must not be counted as a kill: health goes from 2 to 1 and the tally
    // stays at 0.
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType4, 0);
    ASSERT_TRUE(coated);  // the pantone takes the hit
    EXPECT_FALSE(coated->GetComponent<ClassicNPCController>()->pantoneEnable);
    EXPECT_EQ(coated->layer, npcLayer);
    EXPECT_EQ(coated->GetComponent<ClassicNPCController>()->health, 1);
    ASSERT_TRUE(shielded);
    EXPECT_EQ(shielded->GetComponent<ClassicNPCController>()->health, 1);
    ASSERT_TRUE(carrier);  // the carrier gives up its bonus and stops blinking
    EXPECT_EQ(bonuses.calls, 1);
    EXPECT_EQ(carrier->GetComponent<ClassicNPCController>()->blink, 0);
    EXPECT_EQ(carrier->GetComponent<ClassicNPCController>()->health, 1);
    // Covers the coated, shielded and carrier tanks at once: all three were hit and none may be in
    // the tally.
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType1 + w.battle().numberOfNPCsDestroyedType3, 0);
}

TEST(Bullet, AKillScoresTheTypesPointsWithOrWithoutALabel) {
    // The points are the kill's: a tank without any label template scores the same, and the
    // kill is told with its type, points and player.
    for (bool labels : {true, false}) {
        // A new world for each pass keeps the first pass's score and kills out of the second.
        BattleWorld w;
        w.ClearMap();
        std::vector<EnemyKilled> kills;
        // The counter serves here only as the component that owns the connection; its own count is
        // not read.
        auto& listener = w->FindWithTag("GameManager")->AddComponent<BonusCounter>();
        BattleEvents::Of(w.engine()).enemyKilled.Connect(listener, [&](const EnemyKilled& k) { kills.push_back(k); });
        ObjectRef fast = w.PlaceEnemy({-4, -6}, 1, "2");
        ObjectRef heavy = w.PlaceEnemy({4, -6}, 1, "4");
        // The test tanks carry no label template; the real ones are given here.
        if (labels) {
            fast->GetComponent<ClassicNPCController>()->scoreLabel = "ScoreLabel200";
            heavy->GetComponent<ClassicNPCController>()->scoreLabel = "ScoreLabel400";
        }
        // The session score is compared as a difference, so the check does not depend on what it
        // held before the shots.
        const int before = w.run().playerSessionScore;
        w.Shoot(scenes::kBulletUp, {-4, -12}, "Player", 1);
        w.Shoot(scenes::kBulletUp, {4, -12}, "Player", 1);
        w.Seconds(0.6);
        EXPECT_FALSE(fast) << labels;
        EXPECT_FALSE(heavy) << labels;
        // Only the type 4 label is looked for, and it must be absent when no template was given.
        EXPECT_EQ(w->Find("ScoreLabel400(Clone)") != nullptr, labels);
        // Type 2 brings 200 points and type 4 brings 400, which makes 600 with or without labels.
        EXPECT_EQ(w.battle().playerScoreAtThisLevel, 600) << labels;
        EXPECT_EQ(w.run().playerSessionScore - before, 600) << labels;
        ASSERT_EQ(kills.size(), 2u) << labels;
        int points = 0;
        for (const EnemyKilled& k : kills) {
            points += k.points;
            EXPECT_EQ(k.player, 1);
            EXPECT_EQ(k.points, RowOf(k.type).points);
        }
        EXPECT_EQ(points, 600) << labels;
    }
}

// The shot has class 5, which breaks armour elsewhere, so the tank's survival comes from the
// shooter's side and not from a weak bullet.
TEST(Bullet, EnemyBulletsSpareEnemies) {
    BattleWorld w;
    w.ClearMap();
    ObjectRef enemy = w.PlaceEnemy({0, -6}, 1, "1");
    w.Shoot(scenes::kBulletUp, {0, -12}, "NPC", 5);
    w.Seconds(0.6);
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->GetComponent<ClassicNPCController>()->health, 1);
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType1, 0);
}

// An enemy bullet fired at the player's tank from just above it.
void ShootAtPlayer(BattleWorld& w) {
    // The position is read at the moment of the shot, so the helper works wherever the tank
    // stands. At a velocity of 17, the 0.3 s wait is ample for the 2 units between them.
    const Vec3 p = w.Player()->Position();
    w.Shoot(scenes::kBulletDown, {p.x, p.y + 2}, "NPC", 1);
    w.Seconds(0.3);
}

// The same shot is fired in three phases in the order a tank lives through them: spawn second,
// shield, then no protection. Only the last may destroy it.
TEST(Bullet, ThePlayersTankCannotBeHurtInItsSpawnSecondOrUnderItsShield) {
    BattleWorld w;
    w.ClearMap();
    ASSERT_TRUE(w.FramesUntil([&] { return w.PlayerMove() && w.PlayerMove()->spawnState; }, 200));
    ObjectRef tank = *w.Player();
    ShootAtPlayer(w);  // in the spawn second
    ASSERT_TRUE(tank);
    // This is a plain reference into the tank, so it must not be used after the last shot, which
    // destroys it. The ObjectRef taken above answers from then on.
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    // The shield may come on a little after the spawn second ends, so the test waits for it before
    // shooting.
    ASSERT_TRUE(w.FramesUntil([&] { return move.GetComponent<Shield>()->shieldEnable; }, 30));
    ShootAtPlayer(w);  // under the shield
    ASSERT_TRUE(tank);
    EXPECT_EQ(move.health, 1);
    EXPECT_TRUE(w.services().vibrator->calls.empty());
    // Once the shield is gone the same bullet destroys a class-1 tank.
    w.WaitForActivePlayer(true);
    ShootAtPlayer(w);
    EXPECT_FALSE(tank);
    // The log holds exactly one call, so the two absorbed hits caused no vibration and the fatal
    // one did.
    EXPECT_EQ(w.services().vibrator->calls, std::vector<int64_t>{300});
}

// Classes 5 and 4 both fall to 3 and the tank lives on. At class 3 or 2 the hit destroys it and
// the run's class goes back to 1.
TEST(Bullet, AHitOnAStrongTankTakesItsClassNotItsLife) {
    struct Case {
        int playerClass;
        bool survives;
        int classAfter;
    } cases[] = {{5, true, 3}, {4, true, 3}, {3, false, 1}, {2, false, 1}};
    for (const Case& c : cases) {
        BattleWorld w;
        w.ClearMap();
        // Set before the wait, so that the tank already has this class when it is hit.
        w.run().playerClass = c.playerClass;
        ObjectRef tank = w.WaitForActivePlayer(true).gameObject();
        ShootAtPlayer(w);
        EXPECT_EQ(static_cast<bool>(tank), c.survives) << "class " << c.playerClass;
        EXPECT_EQ(w.run().playerClass, c.classAfter) << "class " << c.playerClass;
    }
}

// The coat shows in four places: the tank's flag, the run's flag, the collision layer and the
// visible object. One hit must clear them all together, or the run's flag could coat the next tank
// again.
TEST(Bullet, ThePantoneAbsorbsOneHit) {
    BattleWorld w;
    w.ClearMap();
    w.run().player1PantoneEnable = true;  // taken over by the new tank
    ClassicPlayerMove& move = w.WaitForActivePlayer(true);
    auto& layers = w->GetSystem<PhysicsWorld>()->Layers();
    EXPECT_TRUE(move.pantoneEnable);
    EXPECT_EQ(move.gameObject().layer, layers.NameToLayer("Pantone"));
    EXPECT_TRUE(move.pantonedObject->activeSelf());
    // The second shot destroys the tank, so its end is checked through this ref and not through
    // the component reference.
    ObjectRef tank = move.gameObject();
    ShootAtPlayer(w);
    ASSERT_TRUE(tank);
    EXPECT_FALSE(move.pantoneEnable);
    EXPECT_FALSE(w.run().player1PantoneEnable);
    EXPECT_FALSE(move.pantonedObject->activeSelf());
    EXPECT_EQ(move.gameObject().layer, layers.NameToLayer("Player"));
    // With the coat gone, a second identical shot meets an ordinary class 1 tank and destroys it.
    ShootAtPlayer(w);
    EXPECT_FALSE(tank);
}

}  // namespace iv::test
