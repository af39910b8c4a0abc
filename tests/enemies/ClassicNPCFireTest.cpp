// Enemy fire: one bullet in flight for a class-1 tank, shots at least 0.2 s apart, bullets named
// after their tank, on the enemy bullet layer, at the muzzle of the tank's facing.
#include <set>

#include "EnemyWorld.h"
#include "battle/ClassicBullet.h"
#include "enemies/ClassicNPCFire.h"

namespace iv::test {

namespace {
struct Shot {
    double at;
    Vec3 bullet, tank;
    Directions facing;
};

Vec2 Muzzle(Directions d) {
    switch (d) {
        case Directions::Up: return {0, 1};
        case Directions::Down: return {0, -1};
        case Directions::Left: return {-1, 0};
        case Directions::Right: return {1, 0};
    }
    return {};
}
}  // namespace

class NPCFire : public EnemyWorld {
protected:
    // Runs a tank for some seconds; each bullet is taken off the field after lifeSeconds (as if
    // it had struck something). Returns every shot, checked as it appears.
    std::vector<Shot> Watch(ClassicNPCController& npc, double seconds, double lifeSeconds, int* mostInFlight) {
        std::vector<Shot> shots;
        // By reference, not address: a bullet that struck something is gone before its time.
        std::vector<std::pair<ObjectRef, double>> flying;
        *mostInFlight = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            t.RunFrames(1);
            const double now = t->time().realtimeSinceStartup;
            int inFlight = 0;
            for (auto& o : t->Objects()) {
                if (!o || o->IsBeingDestroyed() || !o->GetComponent<ClassicBullet>()) continue;
                ++inFlight;
                if (std::any_of(flying.begin(), flying.end(), [&](auto& kv) { return kv.first.Get() == o.get(); }))
                    continue;
                flying.push_back({ObjectRef(*o), now});
                auto* b = o->GetComponent<ClassicBullet>();
                EXPECT_EQ(o->name, ClassicNPCFire::BulletNameFor(npc.name()));
                EXPECT_EQ(o->layer, Layer("NPCBullet"));
                EXPECT_EQ(b->shooter, Shooter::NPC);
                EXPECT_EQ(b->bulletClass, npc.classNPC);
                EXPECT_FLOAT_EQ(b->bulletVelocity, npc.bulletSpeed);
                EXPECT_EQ(b->shootDirection, npc.currentDirection);
                shots.push_back({now, o->Position(), npc.Position(), npc.currentDirection});
            }
            *mostInFlight = std::max(*mostInFlight, inFlight);
            for (auto& [o, born] : flying)
                if (o && now - born >= lifeSeconds && !o->IsBeingDestroyed()) t->Destroy(*o);
            std::erase_if(flying, [&](auto& kv) { return !kv.first || now - kv.second > lifeSeconds + 0.1; });
        }
        return shots;
    }
};

TEST_F(NPCFire, AClass1TankNeverHasTwoBulletsInFlight) {
    BareField(1);
    auto& n = MakeTank("3", 1, {0, -10, 0});
    int most = 0;
    auto shots = Watch(n, 20, 0.6, &most);
    EXPECT_GE(shots.size(), 8u);
    EXPECT_EQ(most, 1);
    ASSERT_FALSE(shots.empty());
    EXPECT_GE(shots.front().at, 1.2) << "silent during the spawn phase";
}

TEST_F(NPCFire, AStrongerTankMayHaveSeveralButShotsAreMoreThanAFifthOfASecondApart) {
    BareField(1);
    auto& n = MakeTank("1", 1, {0, -10, 0});
    t.RunFrames(1);
    n.classNPC = 3;
    int most = 0;
    auto shots = Watch(n, 30, 2.0, &most);
    EXPECT_GE(most, 2);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i].at - shots[i - 1].at, 0.2);
}

TEST_F(NPCFire, EachBulletLeavesTheMuzzleOfTheTanksFacing) {
    BareField(1);
    auto& n = MakeTank("2", 1, {0, -10, 0});
    t.RunFrames(1);
    n.classNPC = 2;
    int most = 0;
    auto shots = Watch(n, 40, 0.3, &most);
    std::set<Directions> facings;
    for (auto& s : shots) {
        const Vec2 m = Muzzle(s.facing);
        EXPECT_NEAR(s.bullet.x - s.tank.x, m.x, 1e-4);
        EXPECT_NEAR(s.bullet.y - s.tank.y, m.y, 1e-4);
        facings.insert(s.facing);
    }
    EXPECT_GE(facings.size(), 2u);
}

TEST_F(NPCFire, TheBulletNameTakesTheTanksSuffix) {
    EXPECT_EQ(ClassicNPCFire::BulletNameFor("NPC_639028656015500000n4393"), "Bullet_639028656015500000n4393");
}

}  // namespace iv::test
