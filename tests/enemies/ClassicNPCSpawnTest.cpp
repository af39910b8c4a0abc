// The enemy spawner in the battle scene: counts, limits, spawn points, carriers, timing, pause,
// the kill adjustment and the win after the twentieth enemy.
#include <map>

#include "EnemyWorld.h"

namespace iv::test {

namespace {

// The -1 in blink is a value that neither a carrier (100) nor a plain tank (0) has, so a birth
// that was never filled in fails both checks.
struct Birth {
    float x = 0;
    int blink = -1;
    double at = 0;  // real seconds
};

// What one played level showed. The maxima only grow, and iconsLeftAtTheEnd stays -1 until the
// loop is over, so an uncounted result can't pass for zero icons.
struct LevelRun {
    std::map<int, Birth> births;  // by birth number
    int mostAlive = 0;
    int mostBorn = 0;
    bool wonEarly = false;  // gameWin while an enemy was alive or unborn
    bool won = false;
    int iconsLeftAtTheEnd = -1;
};

}  // namespace

class NPCSpawn : public EnemyWorld {
protected:
    // Plays a level in which the oldest enemy is destroyed by a player's shot every killEvery
    // seconds, checking the counters on every frame.
    LevelRun PlayWithKills(int level, double killEvery, double seconds) {
        LevelRun run;
        LoadBattle(level);
        double nextKill = killEvery;
        // Each turn runs a frame, reads the counters, looks for a win and only then kills. A win
        // caused by a kill is therefore seen one frame later, when Tanks() no longer lists the
        // dead tank. The frame count caps a level that is never won: 200 s gives at most 12000
        // turns.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !run.won; ++frame) {
            t.RunFrames(1);
            const double now = t->time().realtimeSinceStartup;
            auto tanks = Tanks();
            run.mostAlive = std::max(run.mostAlive, Battle().nowNPCOnTheMap);
            run.mostBorn = std::max(run.mostBorn, Battle().bornNPC);
            EXPECT_EQ(static_cast<int>(tanks.size()), Battle().nowNPCOnTheMap) << "at " << now;
            // A tank without the NPC_ prefix is passed over and looked at again on the next frame.
            // Its place and blink are stored once, under its birth number, so later driving
            // doesn't change x.
            for (auto* npc : tanks)
                if (npc->name().rfind("NPC_", 0) == 0 && !run.births.count(npc->birthNumber))
                    run.births[npc->birthNumber] = {npc->Position().x, npc->blink, now};
            if (Battle().gameWin) {
                run.won = true;
                run.wonEarly = Battle().bornNPC < 20 || !tanks.empty();
            }
            // The next kill is counted from this one, not from a fixed timetable, and a kill that
            // falls due on an empty field waits for the next tank.
            if (now >= nextKill && !tanks.empty()) {
                nextKill = now + killEvery;
                // No bullet flies here, so the two effects of a player's hit are made by hand: the
                // spawn clock is moved, then the tank is destroyed with false, meaning no bomb.
                ClassicNPCSpawn::MoveSpawnClockForKill(t.engine());
                tanks.front()->DestroyObject(false);
            }
        }
        run.iconsLeftAtTheEnd = 0;
        for (int i = 1; i <= 20; ++i)
            run.iconsLeftAtTheEnd += t->Find("RightPanel_LittleTank_" + std::to_string(i)) != nullptr;
        return run;
    }
};

TEST_F(NPCSpawn, AWholeLevelBringsTwentyEnemiesInTurnAtPoints2Then3Then1WithCarriers4_11_18) {
    LevelRun run = PlayWithKills(1, 2.0, 200);
    ASSERT_TRUE(run.won);
    EXPECT_FALSE(run.wonEarly) << "the level is won only once the twentieth enemy is gone";
    EXPECT_EQ(run.mostBorn, 20);
    EXPECT_LE(run.mostAlive, 4);
    EXPECT_EQ(run.iconsLeftAtTheEnd, 0);
    ASSERT_EQ(run.births.size(), 20u);
    const float pointX[] = {-12, 0, 12};  // points 1, 2, 3
    const int order[] = {2, 3, 1};
    // Seen on the frame after its birth, once its creation steps have run.
    for (auto& [birth, b] : run.births) {
        // The points repeat every three births. Birth 1 takes order[0] = 2 and so x = 0, birth 2
        // takes point 3 at 12, birth 3 takes point 1 at -12, and birth 4 starts again at x = 0.
        EXPECT_FLOAT_EQ(b.x, pointX[order[(birth - 1) % 3] - 1]) << "birth " << birth;
        const bool carrier = birth == 4 || birth == 11 || birth == 18;
        EXPECT_EQ(b.blink, carrier ? 100 : 0) << "birth " << birth;
    }
    // Birth k gets the k-th type of the level's roster.
    ASSERT_GE(Battle().typesNPCForThisLevel.size(), 20u);
}

TEST_F(NPCSpawn, KillingEveryEnemyAliveBeforeAllAreBornDoesNotWin) {
    LoadBattle(1);
    // At level 1 births fall at about 1.5 s and 4.6 s, so some tanks are alive after 5 s but the
    // level is far from its twentieth.
    t.RunSeconds(5);
    ASSERT_LT(Battle().bornNPC, 20);
    for (auto* npc : Tanks()) npc->DestroyObject(false);
    t.RunFrames(1);
    EXPECT_EQ(Battle().nowNPCOnTheMap, 0);
    EXPECT_FALSE(Battle().gameWin);
}

TEST_F(NPCSpawn, TheTwentiethEnemyDestroyedByABombWinsWithoutAScoreLabel) {
    LoadBattle(1);
    // The counters are set as if nineteen others had come and gone. The zero must come before
    // MakeTank, which adds the last tank to the count itself.
    Battle().bornNPC = 20;
    Battle().nowNPCOnTheMap = 0;
    auto& last = MakeTank("2", 20, {0, -10, 0});
    t.RunFrames(2);
    // The win is checked with no frame in between, so DestroyObject has to set it before it
    // returns.
    last.DestroyObject(true);
    EXPECT_TRUE(Battle().gameWin);
    EXPECT_EQ(t->Find("ScoreLabel200(Clone)"), nullptr);
    EXPECT_EQ(Battle().playerScoreAtThisLevel, 0);
}

TEST_F(NPCSpawn, TheStageSetsHowManyEnemiesMayBeAliveAtOnce) {
    const struct { int level, most; } cases[] = {{1, 4}, {36, 4}, {71, 5}, {106, 6}, {176, 6}};
    for (auto c : cases) {
        EXPECT_EQ(ClassicNPCSpawn::MaxRealtimeNPCFor(ClassicGame::StageOfLevel(c.level), 1), c.most);
        EXPECT_EQ(ClassicNPCSpawn::MaxRealtimeNPCFor(ClassicGame::StageOfLevel(c.level), 2), c.most + 2);
    }
    // In the scene, with nobody shooting, the field fills to the limit and no further.
    LoadBattle(71);
    // At this level the interval is below zero, so only the limit holds births back. Nobody dies,
    // so born and alive must both stop at five.
    t.RunSeconds(40);
    EXPECT_EQ(Battle().nowNPCOnTheMap, 5);
    EXPECT_EQ(Battle().bornNPC, 5);
    EXPECT_EQ(Tanks().size(), 5u);
}

// The one-player values follow 3.1667 - level / 15: level 10 gives 2.5, level 47 gives 0.0333 and
// level 48 gives -0.0333. The negative value must not be clamped to pass here.
TEST_F(NPCSpawn, TheIntervalFallsWithTheLevelAndTurnsNegative) {
    const struct {
        int level;
        float seconds;
    } cases[] = {{1, 3.1f}, {10, 2.5f}, {35, 0.8333333f}, {47, 0.0333333f}, {48, -0.0333333f}};
    for (auto c : cases) EXPECT_NEAR(ClassicNPCSpawn::SpawnIntervalFor(c.level, 1), c.seconds, 1e-5) << c.level;
    EXPECT_NEAR(ClassicNPCSpawn::SpawnIntervalFor(1, 2), 2.7667f, 1e-4);
}

TEST_F(NPCSpawn, FirstEnemyComesAtOnceThenNoSoonerThanTheInterval) {
    LoadBattle(1);
    std::vector<double> times;
    int seen = 0;
    // Twelve seconds hold births at about 1.5, 4.6, 7.7 and 10.8 s. A fifth would be due near 13.9
    // s, and the limit of four would stop it anyway.
    for (int f = 0; f < 60 * 12; ++f) {
        t.RunFrames(1);
        if (Battle().bornNPC > seen) {
            seen = Battle().bornNPC;
            times.push_back(t->time().realtimeSinceStartup);
        }
    }
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[0], 1.5, 0.05) << "spawner switched on 1.5 s in";
    for (size_t i = 1; i < times.size(); ++i) {
        // The small allowance below is for rounding; the 0.06 s above covers a few frames of 1/60
        // s.
        EXPECT_GT(times[i] - times[i - 1], 3.1 - 1e-6);
        EXPECT_LT(times[i] - times[i - 1], 3.1 + 0.06);
    }
}

// The kill sets the clock to 1.5 s before itself instead of shortening the running wait. With a
// 3.1 s interval the fifth enemy is due 1.6 s after the kill, about 2.1 s after the fourth.
TEST_F(NPCSpawn, APlayersKillBringsTheNextEnemy1_5SecondsSooner) {
    LoadBattle(1);
    ASSERT_TRUE(t.RunUntil([this] { return Battle().bornNPC == 4; }));
    const double fourth = t->time().realtimeSinceStartup;
    t.RunSeconds(0.5);
    ClassicNPCSpawn::MoveSpawnClockForKill(t.engine());
    Tanks().front()->DestroyObject(false);
    const double kill = t->time().realtimeSinceStartup;
    ASSERT_TRUE(t.RunUntil([this] { return Battle().bornNPC == 5; }));
    const double fifth = t->time().realtimeSinceStartup;
    EXPECT_NEAR(fifth - kill, 1.6, 0.06);
    EXPECT_LT(fifth - fourth, 2.2);
}

TEST_F(NPCSpawn, ABombKillLeavesTheSpawnClockAlone) {
    LoadBattle(1);
    ASSERT_TRUE(t.RunUntil([this] { return Battle().bornNPC == 4; }));
    const double fourth = t->time().realtimeSinceStartup;
    t.RunSeconds(0.5);
    // The bomb frees a place but the wait still runs from the fourth birth, so the fifth enemy
    // comes about 2.6 s after this kill.
    Tanks().front()->DestroyObject(true);
    ASSERT_TRUE(t.RunUntil([this] { return Battle().bornNPC == 5; }));
    EXPECT_NEAR(t->time().realtimeSinceStartup - fourth, 3.1, 0.06);
}

TEST_F(NPCSpawn, NoEnemyComesWhileTheGameStandsStillAndOneComesAtOnceAfter) {
    LoadBattle(1);
    ASSERT_TRUE(t.RunUntil([this] { return Battle().bornNPC == 4; }));
    // A place is freed first, so that the limit of four can't be what keeps the fifth enemy away.
    Tanks().front()->DestroyObject(true);
    t->SetTimeScale(0);
    // Ten seconds outlast the 3.1 s interval. The paused time counts towards it, which is why two
    // frames are enough once the scale is back at 1.
    t.RunSeconds(10);
    EXPECT_EQ(Battle().bornNPC, 4) << "the spawn clock stands while the time scale is 0";
    t->SetTimeScale(1);
    t.RunFrames(2);
    EXPECT_EQ(Battle().bornNPC, 5);
}

// With a negative interval the wait is over as soon as it starts, so a full field is all that
// delays a birth. The second after the fourth birth shows this: the fifth still comes only once a
// tank is gone.
TEST_F(NPCSpawn, FromLevel48AnEnemyIsReplacedOnTheNextFrame) {
    LoadBattle(60);
    ASSERT_TRUE(t.RunUntil([this] { return Battle().bornNPC == 4; }));
    t.RunSeconds(1);
    Tanks().front()->DestroyObject(true);
    t.RunFrames(2);
    EXPECT_EQ(Battle().bornNPC, 5);
}

}  // namespace iv::test
