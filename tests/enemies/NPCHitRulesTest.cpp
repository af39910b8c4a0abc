// The enemies' hit rules as the bullets carry them out: heavy armour by health, the pantone that
// absorbs a hit, the bonus carrier, kill counters and the spawn clock, and enemy bullets that
// never harm enemies.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/ClassicBullet.h"
#include "battle/ClassicGame.h"
#include "enemies/ClassicNPCController.h"
#include "enemies/ClassicNPCFire.h"
#include "enemies/ClassicNPCSpawn.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "scenes/EnemyTemplates.h"

namespace iv::test {

namespace {
// A real enemy tank past its spawn, then held still and silent facing down.
ClassicNPCController& StillEnemy(BattleWorld& w, const std::string& type, int birth, Vec2 at) {
    GameObject& o = w.Place(scenes::kEnemyTankTemplate, at);
    auto* npc = o.GetComponent<ClassicNPCController>();
    npc->typeNPC = *TypeOfCode(type);
    npc->birthNumber = birth;
    w.battle().nowNPCOnTheMap += 1;
    ComponentRef<ClassicNPCController> ref(npc);
    EXPECT_TRUE(w.FramesUntil([&] { return ref && !ref->spawnState; }, 120));
    npc->SetEnabled(false);
    o.GetComponent<ClassicNPCFire>()->SetEnabled(false);
    o.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    o.SetPosition({at.x, at.y, 0});
    npc->currentDirection = Directions::Down;
    npc->UpdateAnimation();
    return *npc;
}

// Bonuses lying on the field.
int Bonuses(BattleWorld& w) {
    int n = 0;
    for (GameObject* b : w->FindGameObjectsWithTag("Bonus")) n += !b->IsBeingDestroyed();
    return n;
}

int TankState(const ClassicNPCController& npc) { return npc.GetComponent<Animator>()->GetInteger("intTankState"); }

// A player's bullet from three units below, flown until it is gone.
void HitFromBelow(BattleWorld& w, const ClassicNPCController& npc) {
    const Vec3 p = npc.Position();
    ComponentRef<Component> bullet(w.Shoot("Bullet_Up", {p.x, p.y - 3}, "Player", 1).GetComponent<ClassicBullet>());
    EXPECT_TRUE(w.FramesUntil([&] { return !bullet; }, 60));
}
}  // namespace

TEST(NPCHitRules, AHeavyCarrierDropsItsBonusOnTheFirstHitAndLosesAThousandPerHit) {
    BattleWorld w;
    w.ClearMap();
    auto& heavy = StillEnemy(w, "4", 4, {0, -10});
    ComponentRef<ClassicNPCController> ref(heavy);
    EXPECT_EQ(TankState(heavy), 4146);
    const int after[] = {3046, 2046, 1046};
    for (int value : after) {
        HitFromBelow(w, heavy);
        ASSERT_TRUE(ref);
        EXPECT_EQ(heavy.blink, 0) << "the first hit takes the bonus";
        EXPECT_EQ(Bonuses(w), 1) << "dropped once";
        EXPECT_EQ(TankState(heavy), value);
    }
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType4, 0);
    const float before = static_cast<float>(w->time().fixedUnscaledTime);
    HitFromBelow(w, heavy);
    EXPECT_FALSE(ref) << "the fourth hit destroys it";
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType4, 1);
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType1 + w.battle().numberOfNPCsDestroyedType2 +
                  w.battle().numberOfNPCsDestroyedType3,
              0);
    // The kill moves the spawn clock to 1.5 s before the moment of the hit (the shot's flight later).
    EXPECT_GE(w.run().lastSpawnTime, before - 1.5f);
    EXPECT_LE(w.run().lastSpawnTime, before - 1.5f + 0.3f);
    EXPECT_EQ(w.battle().playerScoreAtThisLevel, 400);
}

TEST(NPCHitRules, ThePantoneAbsorbsAHitWithoutDamageOrBonus) {
    BattleWorld w;
    w.ClearMap();
    auto& carrier = StillEnemy(w, "1", 11, {4, -10});
    ComponentRef<ClassicNPCController> ref(carrier);
    carrier.PantoneEnable();
    const int npcLayer = w->GetSystem<PhysicsWorld>()->Layers().NameToLayer("NPC");
    HitFromBelow(w, carrier);
    ASSERT_TRUE(ref) << "not destroyed";
    EXPECT_FALSE(carrier.pantoneEnable);
    EXPECT_FALSE(carrier.pantonedObject->activeSelf());
    EXPECT_EQ(carrier.gameObject().layer, npcLayer);
    EXPECT_EQ(carrier.health, 1);
    EXPECT_EQ(carrier.blink, 100) << "still carries its bonus";
    EXPECT_EQ(Bonuses(w), 0);
    HitFromBelow(w, carrier);
    EXPECT_EQ(Bonuses(w), 1) << "the hit that kills it drops the bonus";
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType1, 1);
}

TEST(NPCHitRules, AnEnemyBulletNeverHarmsAnEnemy) {
    BattleWorld w;
    w.ClearMap();
    auto& target = StillEnemy(w, "1", 1, {-4, -10});
    ComponentRef<ClassicNPCController> ref(target);
    // Once on its own layer (it flies through), once forced onto the player's bullet layer so
    // that it does strike the tank.
    for (const char* layer : {"NPCBullet", "PlayerBullet"}) {
        GameObject& shot = w.Shoot("NPCBulletUp", {-4, -13}, "NPC", 4);
        shot.layer = w->GetSystem<PhysicsWorld>()->Layers().NameToLayer(layer);
        w.Seconds(0.5);
        ASSERT_TRUE(ref) << layer;
        EXPECT_EQ(target.health, 1) << layer;
    }
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType1, 0);
}

}  // namespace iv::test

namespace iv::test {

TEST(NPCHitRules, TwoBulletsInOneStepKillATankOnce) {
    BattleWorld w;
    w.ClearMap();
    auto& tank = StillEnemy(w, "1", 1, {0, -10});
    ComponentRef<ClassicNPCController> ref(tank);
    // Side by side, so both strike the tank in the same physics step.
    w.Shoot("Bullet_Up", {-0.4f, -13}, "Player", 3);
    w.Shoot("Bullet_Up", {0.4f, -13}, "Player", 3);
    EXPECT_TRUE(w.FramesUntil([&] { return !ref; }, 60));
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.battle().numberOfNPCsDestroyedType1, 1);
    EXPECT_EQ(w.battle().playerScoreAtThisLevel, 100);
}

}  // namespace iv::test
