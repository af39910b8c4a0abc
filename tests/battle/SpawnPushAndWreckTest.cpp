// Tanks appearing cannot be shoved off their place, and the fallen eagle's wreck still stops
// tanks and shots.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/ClassicPlayerMove.h"
#include "enemies/ClassicNPCController.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenes/EnemyTemplates.h"

namespace iv::test {

namespace {
// A tank-sized body on a layer that drives at a constant velocity, as a tank pushing on would.
Rigidbody2D& Pusher(BattleWorld& w, const char* layer, Vec2 at) {
    GameObject& o = w->CreateObject("Pusher");
    o.layer = w->GetSystem<PhysicsWorld>()->Layers().NameToLayer(layer);
    o.SetPosition({at.x, at.y, 0});
    auto& body = o.AddComponent<Rigidbody2D>(BodyType::Dynamic);
    o.AddComponent<BoxCollider2D>(Vec2{1.9f, 1.9f});
    return body;
}

// The velocity is set again before each frame, so a body that a contact has slowed keeps pushing
// instead of coming to rest. Seconds become whole frames at 60 a second: 0.6 gives 36.
void Drive(BattleWorld& w, Rigidbody2D& body, Vec2 velocity, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
        body.SetVelocity(velocity);
        w.Frame();
    }
}
}  // namespace

TEST(SpawnPush, AnAppearingPlayerTankStandsItsGroundAndIsPushableAfterwards) {
    BattleWorld w;
    w.ClearMap();
    ASSERT_TRUE(w.FramesUntil([&] { return w.PlayerMove() && w.PlayerMove()->spawnState; }, 200));
    ClassicPlayerMove& move = *w.PlayerMove();
    const Vec3 start = move.Position();
    // Two units apart, the pusher needs only a short run to reach the tank. Unhindered, 0.6 s at 4
    // units a second would carry it 2.4 units, to start.x - 0.4, so its staying beyond start.x +
    // 1.8 shows that it was held.
    Rigidbody2D& pusher = Pusher(w, "NPC", {start.x + 2, start.y});
    Drive(w, pusher, {-4, 0}, 0.6);
    // The position checks below mean something only if the tank was still appearing for the whole
    // push.
    ASSERT_TRUE(move.spawnState);
    EXPECT_NEAR(move.Position().x, start.x, 1e-3) << "not shoved while it appears";
    EXPECT_GT(pusher.BodyPosition().x, start.x + 1.8f) << "the pusher was stopped instead";
    w.FramesUntil([&] { return !move.spawnState; }, 120);
    Drive(w, pusher, {-4, 0}, 0.5);
    EXPECT_LT(move.Position().x, start.x - 0.5f) << "an ordinary tank is a body like any other";
}

TEST(SpawnPush, AnAppearingEnemyTankStandsItsGround) {
    BattleWorld w;
    w.ClearMap();
    GameObject& enemy = w.Place(scenes::kEnemyTankTemplate, {0, -10});
    auto* npc = enemy.GetComponent<ClassicNPCController>();
    npc->typeNPC = EnemyType::Basic;
    // The tank is placed straight from its template, so the test sets its type and counts it among
    // the enemies on the map by hand.
    w.battle().nowNPCOnTheMap += 1;
    w.Frame();
    Rigidbody2D& pusher = Pusher(w, "Player", {2, -10});
    Drive(w, pusher, {-4, 0}, 0.8);
    ASSERT_TRUE(npc->spawnAnimationEnabled);
    EXPECT_NEAR(enemy.Position().x, 0, 1e-3);
    EXPECT_NEAR(enemy.Position().y, -10, 1e-3);
}

TEST(EagleWreck, TanksStopAtTheWreckAndShotsBurstOnIt) {
    BattleWorld w;
    w.ClearMap();
    GameObject* gerb = w->FindWithTag("Gerb");
    ASSERT_NE(gerb, nullptr);
    w.Shoot("Bullet_Down", {0, -21}, "Player", 1);
    ASSERT_TRUE(w.FramesUntil([&] { return !gerb->activeSelf(); }, 60));
    ASSERT_NE(w->Find("BrokenFlag(Clone)"), nullptr);
    Rigidbody2D& tank = Pusher(w, "NPC", {0, -20});
    // With nothing in the way, 1.5 s at 4 units a second would take the body from -20 to -26, well
    // past the limit checked next.
    Drive(w, tank, {0, -4}, 1.5);
    EXPECT_GT(tank.BodyPosition().y, -23.1f) << "the tank stands on the wreck's edge, not on it";
    GameObject& shot = w.Shoot("NPCBulletDown", {0, -21.5f}, "NPC", 1);
    ObjectRef shotRef(shot);
    // The stopped tank stands between the shot and the wreck. It is switched off before the next
    // frame runs, so that what ends the shot is the wreck.
    tank.gameObject().SetActive(false);
    EXPECT_TRUE(w.FramesUntil([&] { return !shotRef; }, 30));
}

}  // namespace iv::test
