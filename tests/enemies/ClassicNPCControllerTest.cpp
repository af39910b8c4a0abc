// The enemy tank: set-up by type, carriers, the animator value and its pictures, the spawn
// phase, the timer freeze, turn weights and the tactical cycle, pantone and destruction.
#include <algorithm>

#include "EnemyWorld.h"
#include "enemies/ClassicNPCFire.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"

namespace iv::test {

// Shared steps for the tank tests: waiting out the spawn phase, and reading the four turn weights
// as one value.
class NPCTank : public EnemyWorld {
protected:
    // Runs until the tank's spawn phase is over and one frame of its behaviour has run.
    void PastSpawnPhase(ClassicNPCController& npc) {
        // The tank may be destroyed while the wait runs. The reference then turns false, the
        // condition can no longer be met, and the ASSERT fails instead of a dead object being
        // read.
        ComponentRef<ClassicNPCController> ref(npc);
        ASSERT_TRUE(t.RunUntil([&] { return ref && !ref->spawnAnimationEnabled; }, 200));
        // The end of the spawn animation is only the start of the tank's behaviour. One more frame
        // lets it choose its layer, target and weights, which the tests read next.
        t.RunFrames(1);
    }
    struct Weights {
        int up, down, left, right;
        // The defaulted comparison lets one EXPECT_EQ check all four weights, in the order up,
        // down, left, right.
        bool operator==(const Weights&) const = default;
    };
    static Weights WeightsOf(const ClassicNPCController& n) {
        return {n.possibleMoveUp, n.possibleMoveDown, n.possibleMoveLeft, n.possibleMoveRight};
    }
};

TEST_F(NPCTank, EachTypeSetsItsArmourSpeedsAndLabel) {
    BareField(1);
    const struct {
        const char* type;
        int health;
        float speed, bullet;
        int armour;
        const char* label;
    } cases[] = {{"1", 1, 3.8f, 17, 0, "ScoreLabel100"},
                 {"2", 1, 7.6f, 17, 0, "ScoreLabel200"},
                 {"3", 1, 3.8f, 25.5f, 0, "ScoreLabel300"},
                 {"4", 4, 3.8f, 17, 1000, "ScoreLabel400"}};
    std::vector<ClassicNPCController*> tanks;
    // The tanks stand at x -9, -3, 3 and 9, far enough apart not to disturb each other.
    for (int i = 0; i < 4; ++i) tanks.push_back(&MakeTank(cases[i].type, 1, {-9.0f + 6 * i, -5, 0}));
    // The values by type are read after one frame, when the set-up has run.
    t.RunFrames(1);
    for (int i = 0; i < 4; ++i) {
        const auto& n = *tanks[static_cast<size_t>(i)];
        EXPECT_EQ(n.health, cases[i].health) << cases[i].type;
        EXPECT_FLOAT_EQ(n.moveSpeed, cases[i].speed) << cases[i].type;
        EXPECT_FLOAT_EQ(n.bulletSpeed, cases[i].bullet) << cases[i].type;
        EXPECT_EQ(n.colorOfNPCArmor, cases[i].armour) << cases[i].type;
        // 10, 20, 30 and 40 for types 1 to 4: this is the tens digit of the animator value.
        EXPECT_EQ(n.correctiveValueForAnimation, 10 * (i + 1)) << cases[i].type;
        EXPECT_EQ(n.scoreLabel, cases[i].label) << cases[i].type;
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(n.gameObject().name.rfind("NPC_", 0), 0u) << n.gameObject().name;
    }
    // Names must differ between tanks, because the name of a tank's bullet is made from the name
    // of the tank.
    EXPECT_NE(tanks[0]->gameObject().name, tanks[1]->gameObject().name);
}

TEST_F(NPCTank, OnlyBirths4_11And18CarryABonus) {
    BareField(1);
    std::vector<ClassicNPCController*> tanks;
    // Thirteen tanks to a row, two units apart from x -12 to 12. Birth 14 starts the second row at
    // (-12, -6).
    for (int birth = 1; birth <= 20; ++birth)
        tanks.push_back(&MakeTank("1", birth, {-12.0f + 2 * ((birth - 1) % 13), -3.0f - 3 * ((birth - 1) / 13), 0}));
    t.RunFrames(1);
    for (auto* n : tanks) {
        // The carriers are seven births apart. Their 100 is the hundreds digit of the animator
        // value.
        const bool carrier = n->birthNumber == 4 || n->birthNumber == 11 || n->birthNumber == 18;
        EXPECT_EQ(n->blink, carrier ? 100 : 0) << "birth " << n->birthNumber;
    }
}

TEST_F(NPCTank, TheAnimatorValueAddsArmourBlinkTypeAndDirection) {
    BareField(1);
    // The value is 1000 times the health (type 4 only), plus 100 for a carrier, plus 10 times the
    // type, plus a last digit for the direction. Moving up, down, left and right gives 5, 6, 7 and
    // 8. Frozen tanks use lower digits: 2 for down and 4 for right. So 4147 is 4000 + 100 + 40 +
    // 7, and 134 is 100 + 30 + 4.
    const struct {
        const char* type;
        int birth;
        int health;  // 0 keeps the type's own
        Directions direction;
        bool frozen;
        int value;
    } cases[] = {
        {"4", 4, 0, Directions::Left, false, 4147},  // heavy carrier at full health moving left
        {"4", 1, 3, Directions::Down, false, 3046}, {"4", 1, 1, Directions::Down, false, 1046},
        {"1", 1, 0, Directions::Up, false, 15},     {"2", 2, 0, Directions::Down, true, 22},
        {"3", 11, 0, Directions::Right, true, 134}, {"2", 18, 0, Directions::Right, false, 128},
    };
    for (auto c : cases) {
        auto& n = MakeTank(c.type, c.birth, {0, -5, 0});
        t.RunFrames(1);
        // The one frame before this was needed for the set-up by type. From here on the tank's own
        // update must not overwrite the health and direction set below.
        n.SetEnabled(false);  // no behaviour of its own while we set it
        if (c.health) n.health = c.health;
        n.currentDirection = c.direction;
        Battle().timerBonusEnable = c.frozen;
        n.UpdateAnimation();
        auto* animator = n.GetComponent<Animator>();
        EXPECT_EQ(animator->GetInteger("intTankState"), c.value);
        // Advancing by zero lets the animator switch to the state for the new value without any
        // time passing in it.
        animator->Advance(0);
        EXPECT_EQ(animator->CurrentStateName(), "s" + std::to_string(c.value));
        // Cleared before the next tank is made, because a freeze left on would already hold that
        // tank during its set-up frame.
        Battle().timerBonusEnable = false;
        t->Destroy(n.gameObject());
        t.RunFrames(1);
    }
}

TEST_F(NPCTank, EveryValueATankCanShowHasItsPictures) {
    auto controller = scenes::EnemyTankAnimation(t.engine());
    std::vector<int> values = {0};
    for (int type = 1; type <= 4; ++type)
        for (int h = 1; h <= (type == 4 ? 4 : 1); ++h)
            for (int blink : {0, 100})
                for (int base = 1; base <= 8; ++base)
                    values.push_back((type == 4 ? 1000 * h : 0) + blink + 10 * type + base);
    GameObject& o = t->CreateObject("Probe");
    auto& animator = o.AddComponent<Animator>();
    animator.controller = controller;
    for (int v : values) {
        animator.SetInteger("intTankState", v);
        animator.Advance(0);
        const AnimatorState* state = controller->FindState(animator.CurrentStateName());
        ASSERT_NE(state, nullptr) << v;
        EXPECT_EQ(animator.CurrentStateName(), v == 0 ? "spawn" : "s" + std::to_string(v));
        for (auto& frame : state->frames) EXPECT_NE(art.sprites().Find(frame), nullptr) << v << " " << frame;
    }
    // The carrier alternates with the red family; the heavy tank's armour colour follows health.
    EXPECT_NE(controller->FindState("s117")->frames.back().find("_red_"), std::string::npos);
    EXPECT_EQ(controller->FindState("s2046")->frames.front(), "enemy_t4_h2_down_0");
}

TEST_F(NPCTank, SpawnsAsAStarJoinsTheNPCLayerOnlyWhenItsPlaceIsClear) {
    BareField(1);
    auto& first = MakeTank("1", 1, {0, -10, 0});
    PastSpawnPhase(first);
    EXPECT_EQ(first.gameObject().layer, Layer("NPC"));
    EXPECT_FALSE(first.spawnState);
    // Disabling stops the tank's decisions but not its physics body, so the velocity is set to
    // zero as well.
    first.SetEnabled(false);  // it stays where it is
    first.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});

    // Born at the very place the first tank occupies.
    auto& second = MakeTank("1", 2, {0, -10, 0});
    t.RunFrames(1);
    EXPECT_EQ(second.GetComponent<Animator>()->CurrentStateName(), "spawn");
    EXPECT_EQ(second.gameObject().layer, Layer("NPCSpawn"));
    PastSpawnPhase(second);
    // The spawn animation is over but spawnState is still set: the two flags are separate, and the
    // second drops only when the place is free.
    EXPECT_TRUE(second.spawnState) << "its place is taken";
    EXPECT_EQ(second.gameObject().layer, Layer("NPCSpawn"));
    t->Destroy(first.gameObject());
    // The first tank is removed and the second gets time to notice the free place before its layer
    // is checked.
    t.RunFrames(2);
    EXPECT_FALSE(second.spawnState);
    EXPECT_EQ(second.gameObject().layer, Layer("NPC"));
}

TEST_F(NPCTank, UnderTheTimerBonusATankFreezesShowsIdleAndHoldsFire) {
    BareField(1);
    // Set before the tank is made, so that it is frozen from the beginning.
    Battle().timerBonusEnable = true;
    auto& n = MakeTank("2", 4, {0, -10, 0});
    t.RunSeconds(3);
    EXPECT_TRUE(n.theNPCStopped);
    EXPECT_FALSE(n.GetComponent<ClassicNPCFire>()->enabled());
    // Birth 4 is a carrier (100), type 2 gives 20, and the frozen tank facing down gives 2:
    // together 122.
    EXPECT_EQ(n.GetComponent<Animator>()->GetInteger("intTankState"), 100 + 20 + 2);
    EXPECT_FLOAT_EQ(n.Position().y, -10);
    EXPECT_EQ(t->Find(ClassicNPCFire::BulletNameFor(n.name())), nullptr);

    Battle().timerBonusEnable = false;
    // The test turns firing on again itself, because clearing the battle's flag is not relied on
    // here to do it.
    n.GetComponent<ClassicNPCFire>()->SetEnabled(true);
    t.RunSeconds(2);
    EXPECT_FALSE(n.theNPCStopped);
    const Vec3 p = n.Position();
    // The direction it takes is not fixed, so a change on either axis counts.
    EXPECT_TRUE(p.x != 0 || p.y != -10) << "moves again";
}

TEST_F(NPCTank, TurnWeightsFavourTheSidesTowardsTheTarget) {
    BareField(60);  // the assault on the eagle at (0, -25) from birth
    // The low weight stands on the sides towards the target: 1 towards it and 10 away from it.
    // From (12, -1) the eagle lies below and to the left, so down and left are 1 and up and right
    // are 10.
    const struct {
        Vec3 at;
        int up, down, left, right;
    } cases[] = {
        {{0, -1, 0}, 10, 1, 10, 1},    // straight above: down, and right on equal x
        {{-12, -1, 0}, 10, 1, 10, 1},  // up and left of it: down and right
        {{12, -1, 0}, 10, 1, 1, 10},   // up and right of it: down and left
    };
    for (auto c : cases) {
        auto& n = MakeTank("1", 1, c.at);
        PastSpawnPhase(n);
        EXPECT_EQ(WeightsOf(n), (Weights{c.up, c.down, c.left, c.right})) << c.at.x;
        t->Destroy(n.gameObject());
        t.RunFrames(1);
    }
}

TEST_F(NPCTank, ATankPinnedOffTheGridTurnsAwayInsteadOfPushingForever) {
    BareField(1);  // the free phase: no target pulls it away
    for (float y : {-9.5f, -10.5f, -11.5f}) t->Instantiate("Block_Water", {-0.5f, y, 0});
    auto& n = MakeTank("1", 1, {1.5f, -10.5f, 0});
    PastSpawnPhase(n);
    n.SetEnabled(false);
    n.gameObject().SetPosition({1.5f, -10.5f, 0});  // half a unit off the grid, heading for the water
    n.currentDirection = n.previousDirection = Directions::Left;
    n.lastMoveVector = Directions::Left;
    n.curentVector = {-n.moveSpeed, 0};
    n.SetEnabled(true);
    t.RunSeconds(1);
    ASSERT_NEAR(n.Position().x, 1.0f, 0.05f) << "stopped by the water";

    ComponentRef<ClassicNPCController> ref(n);
    EXPECT_TRUE(t.RunUntil([&] { return ref->currentDirection != Directions::Left; }, 600));
    t.RunSeconds(1);
    const Vec3 p = n.Position();
    EXPECT_GT(std::abs(p.x - 1.0f) + std::abs(p.y + 10.5f), 0.5f) << "moves on";
}

TEST_F(NPCTank, TanksQueuedInAOneTankWideDeadEndComeOutInsteadOfStandingThereForGood) {
    // Map 35's pockets beside the border: a corridor one tank wide (x -13 ... -11) closed at the
    // bottom, with the eagle below and to the right, so every target-seeking turn points back in.
    // Four tanks in it, two facing each other at the bottom, once stood for the rest of the
    // battle: the map held all the enemies a stage allows, none more came, and it never ended.
    BareField(70);  // every tank assaults the eagle from birth
    for (int i = 0; i < 9; ++i) t->Instantiate("Block_Armor", {-10.5f, -17.5f - static_cast<float>(i), 0});
    std::vector<ComponentRef<ClassicNPCController>> tanks;
    for (int i = 0; i < 4; ++i) tanks.emplace_back(MakeTank("1", i + 1, {-12, -25.0f + 2 * static_cast<float>(i), 0}));
    for (auto& tank : tanks) PastSpawnPhase(*tank);
    // As the battle left them: the lowest faces up at the one above, which faces down at it, and
    // the two above queue behind, facing down.
    for (size_t i = 0; i < tanks.size(); ++i) {
        ClassicNPCController& n = *tanks[i];
        const Directions d = i == 0 ? Directions::Up : Directions::Down;
        n.SetEnabled(false);
        n.gameObject().SetPosition({-12, -25.0f + 2 * static_cast<float>(i), 0});
        n.currentDirection = n.previousDirection = d;
        n.lastMoveVector = d;
        n.curentVector = {0, d == Directions::Up ? n.moveSpeed : -n.moveSpeed};
        n.SetEnabled(true);
    }
    std::vector<bool> out(tanks.size(), false);
    double firstAllOut = -1;
    for (int frame = 0; frame < 120 * 60 && firstAllOut < 0; ++frame) {
        t.RunFrames(1);
        for (size_t i = 0; i < tanks.size(); ++i)
            if (tanks[i] && tanks[i]->Position().y > -16.5f) out[i] = true;
        if (std::all_of(out.begin(), out.end(), [](bool b) { return b; })) firstAllOut = t->time().time;
    }
    EXPECT_GT(firstAllOut, 0) << "tanks out of the dead end within 120 s: " << std::count(out.begin(), out.end(), true);
    EXPECT_LT(firstAllOut, 90);
}

TEST_F(NPCTank, TheTacticalCycleCountsFromTheLevelsStartNotTheTanksBirth) {
    BareField(1);  // free until 24.8 s of level time, pursuit until 49.6 s, then the eagle
    // A bare object with the Player tag is enough to be hunted: the tank needs only its position.
    GameObject& player = t->CreateObject("Player1");
    player.tag = "Player";
    player.SetPosition({-10, -20, 0});

    auto& early = MakeTank("1", 1, {5, -5, 0});
    PastSpawnPhase(early);
    EXPECT_EQ(WeightsOf(early), (Weights{1, 1, 1, 1})) << "free phase";
    t->Destroy(early.gameObject());

    // Runs just the time still missing to 30 s of level time, since the first tank's spawn phase
    // has used some of it. 30 lies inside the pursuit phase, between 24.8 and 49.6.
    t.RunSeconds(30 - t->time().timeSinceLevelLoad());
    auto& late = MakeTank("1", 2, {5, -5, 0});
    PastSpawnPhase(late);
    // The player at (-10, -20) is below and to the left of (5, -5), so those two sides get weight
    // 1. If the cycle counted from birth, this new tank would show four equal weights like the
    // early one.
    EXPECT_EQ(WeightsOf(late), (Weights{10, 1, 1, 10})) << "born in the pursuit phase, hunts at once";
    EXPECT_EQ(late.currentTarget.Get(), &player);
}

TEST_F(NPCTank, APlayersKillScoresAndLeavesAnExplosionAndALabelThatGoes) {
    BareField(1);
    auto& n = MakeTank("3", 1, {3, -8, 0});
    t.RunFrames(1);
    const BulletHit hit{Shooter::Player, 1, Directions::Up, 1};
    n.OnBulletHit(hit);
    n.OnBulletHit(hit);  // a second hit in the same step
    EXPECT_EQ(Battle().nowNPCOnTheMap, 0) << "counted once";
    EXPECT_EQ(Battle().numberOfNPCsDestroyedType3, 1);
    EXPECT_NE(t->Find("BigExplosion(Clone)"), nullptr);
    GameObject* label = t->Find("ScoreLabel300(Clone)");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->Position().x, 3);
    EXPECT_EQ(Battle().playerScoreAtThisLevel, 300);
    EXPECT_EQ(Run().playerSessionScore, 300);
    t.RunSeconds(0.7);
    EXPECT_EQ(t->Find("ScoreLabel300(Clone)"), nullptr);
    EXPECT_TRUE(Tanks().empty());

    auto& bombed = MakeTank("4", 2, {0, -8, 0});
    t.RunFrames(1);
    bombed.DestroyObject(true);
    EXPECT_EQ(t->Find("ScoreLabel400(Clone)"), nullptr);
    EXPECT_EQ(Battle().playerScoreAtThisLevel, 300);
}

TEST_F(NPCTank, PantoneMovesTheTankToItsOwnLayerAndShowsTheCoat) {
    BareField(1);
    auto& n = MakeTank("1", 1, {0, -8, 0});
    PastSpawnPhase(n);
    // The coat exists from the start but is switched off, so its appearing below is the work of
    // PantoneEnable().
    ASSERT_FALSE(n.pantonedObject->activeSelf());
    n.PantoneEnable();
    EXPECT_TRUE(n.pantoneEnable);
    EXPECT_TRUE(n.pantonedObject->activeSelf());
    // The layer changes within the call itself: no frame is run between it and this check.
    EXPECT_EQ(n.gameObject().layer, Layer("NPCPantone"));
}

}  // namespace iv::test
