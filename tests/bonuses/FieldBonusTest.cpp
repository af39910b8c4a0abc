// Field bonuses: one on the field at a time, drawn by stage on the whole-unit grid of the field,
// 30 s of game time, every player effect with its points and sound, and from stage 5 the
// effects that enemies turn against the player.
#include <gtest/gtest.h>

#include <set>

#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "bonuses/ClassicBonus.h"
#include "bonuses/ClassicBonusGenerator.h"
#include "enemies/ClassicNPCController.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/ui/UIText.h"
#include "scenes/BonusTemplates.h"
#include "scenes/EnemyTemplates.h"

namespace iv::test {

namespace {
// Returns the bonuses that still count. A tag search can also list an object whose destruction is
// pending, so those are skipped, and a replaced bonus does not count beside its successor within
// the same frame.
std::vector<GameObject*> Bonuses(BattleWorld& w) {
    std::vector<GameObject*> out;
    for (GameObject* b : w->FindGameObjectsWithTag("Bonus"))
        if (!b->IsBeingDestroyed()) out.push_back(b);
    return out;
}

// The result is dereferenced without a check, so a battle with its GameManager must already be up.
ClassicBonusGenerator& Generator(BattleWorld& w) {
    return *w->FindWithTag("GameManager")->GetComponent<ClassicBonusGenerator>();
}

// One-shot sounds of this clip playing now.
int Playing(BattleWorld& w, const std::string& clip) {
    int n = 0;
    // The clip is tested before its name is read, because a source may have none. Each match adds
    // one, so two sources playing the same clip count as two.
    for (auto* s : w->FindObjectsOfType<AudioSource>()) n += s->clip && s->clip->name == clip && s->isPlaying();
    return n;
}

// A bonus of that kind laid under the player's tank; it is taken in the next physics step.
void GiveToPlayer(BattleWorld& w, const std::string& kind) {
    // The player's tank must exist at this point. Its position is read at the moment of the call,
    // so the bonus lands under the tank wherever it has got to.
    const Vec3 p = w.Player()->Position();
    w.Place(kind, {p.x, p.y});
    w.Frame();
    w.Frame();
}
}  // namespace

TEST(FieldBonus, OnlyOneBonusLiesOnTheFieldEvenWhenTwoCarriersFallInOneStep) {
    BattleWorld w;
    ClassicBonusGenerator& generator = Generator(w);
    generator.GenerateBonus();
    w.Frame();
    ASSERT_EQ(Bonuses(w).size(), 1u);
    // Two calls with no frame between them: the second has to replace a bonus made in this very
    // frame, as well as the one from before.
    generator.GenerateBonus();
    generator.GenerateBonus();  // the same frame: the one just made goes too
    w.Frame();
    ASSERT_EQ(Bonuses(w).size(), 1u);
    // Counts the raw tag search, without the helper's filter for pending destruction. It therefore
    // shows that the replaced objects have really left the world.
    EXPECT_EQ(w->FindGameObjectsWithTag("Bonus").size(), 1u) << "the replaced ones are gone";
}

TEST(FieldBonus, TheStageDecidesTheEntriesAndEveryPlaceIsAWholeUnitInsideTheField) {
    BattleWorld w;
    // The two extra entries carry nothing but the tag, which is all the search below needs to
    // recognise them.
    w->RegisterTemplate("Ninth", [](GameObject& o) { o.tag = "Bonus"; });
    w->RegisterTemplate("Tenth", [](GameObject& o) { o.tag = "Bonus"; });
    ClassicBonusGenerator& generator = Generator(w);
    // The list is refilled from the eight standard templates first, so that the two extras land
    // exactly at places nine and ten, where the stage decides whether they may be drawn.
    generator.bonuses.assign(std::begin(scenes::kBonusTemplates), std::end(scenes::kBonusTemplates));
    generator.bonuses.push_back("Ninth");
    generator.bonuses.push_back("Tenth");
    struct Case {
        int stage;
        bool ninth, tenth;
    } cases[] = {{1, false, false}, {2, false, false}, {3, true, false}, {4, true, true}, {6, true, true}};
    for (const Case& c : cases) {
        w.run().currentStage = c.stage;
        std::set<std::string> seen;
        std::set<int> xs, ys;
        // Enough draws to make a gap very unlikely: if the draws are even, one given column out of
        // 23 is missed by all 400 with a chance of (22/23)^400, about 2 in 100 million.
        for (int i = 0; i < 400; ++i) {
            generator.GenerateBonus();
            GameObject* b = nullptr;  // the newest bonus (its spawn sound comes after it)
            // Walks the object list from its end, where the newest objects are. Entries can be
            // null, and the tag test steps over the sound object.
            for (auto it = w->Objects().rbegin(); !b && it != w->Objects().rend(); ++it)
                if (*it && (*it)->tag == "Bonus") b = it->get();
            seen.insert(b->name);
            const Vec3 p = b->Position();
            ASSERT_EQ(p.x, std::round(p.x));
            ASSERT_EQ(p.y, std::round(p.y));
            // Both ranges hold 23 whole numbers, -11 to 11 and -24 to -2. The set sizes checked
            // after the loop thus prove that both edges are reached too.
            ASSERT_GE(p.x, -11);
            ASSERT_LE(p.x, 11);
            ASSERT_GE(p.y, -24);
            ASSERT_LE(p.y, -2);
            xs.insert(static_cast<int>(p.x));
            ys.insert(static_cast<int>(p.y));
            // An occasional frame lets the replaced bonuses be removed, so they do not pile up
            // over the 400 draws.
            if (i % 50 == 0) w.Frame();
        }
        w.Frame();
        EXPECT_EQ(seen.count("Ninth(Clone)"), c.ninth ? 1u : 0u) << "stage " << c.stage;
        EXPECT_EQ(seen.count("Tenth(Clone)"), c.tenth ? 1u : 0u) << "stage " << c.stage;
        EXPECT_EQ(seen.count("Bonus_Bomb(Clone)"), 1u) << "all eight kinds come at stage " << c.stage;
        EXPECT_EQ(xs.size(), 23u);
        EXPECT_EQ(ys.size(), 23u);
    }
}

TEST(FieldBonus, ABonusStaysThirtySecondsOfGameTimeAndWaitsWhileTheGameStands) {
    BattleWorld w;
    Generator(w).GenerateBonus();
    w.Frame();
    // The reference turns false once the component is gone, so it can still be tested after the
    // bonus has vanished, where a plain pointer would dangle.
    ComponentRef<ClassicBonus> bonus(Bonuses(w).at(0)->GetComponent<ClassicBonus>());
    EXPECT_EQ(Playing(w, "sndBonus_Spawn"), 1);
    w.Seconds(10);
    w->SetTimeScale(0);
    w.Seconds(60);
    ASSERT_TRUE(bonus) << "a paused battle keeps it";
    w->SetTimeScale(1);
    // Only running time counts: 10 + 19.8 = 29.8 s leaves the bonus lying, and 0.4 s more makes
    // 30.2 s, past its limit. The 60 s at time scale zero add nothing.
    w.Seconds(19.8);
    EXPECT_TRUE(bonus);
    w.Seconds(0.4);
    EXPECT_FALSE(bonus);
}

TEST(FieldBonus, ThePlayersUpgradesFollowTheClassRules) {
    // A star adds one class and a gun three, both capped at 5: a gun at class 3 would give 6 and
    // stops at 5.
    struct Case {
        const char* kind;
        int before, after;
    } cases[] = {{"Bonus_Star", 1, 2}, {"Bonus_Star", 4, 5}, {"Bonus_Star", 5, 5},
                 {"Bonus_Gun", 1, 4},  {"Bonus_Gun", 2, 5},  {"Bonus_Gun", 3, 5}};
    for (const Case& c : cases) {
        BattleWorld w;
        ClassicPlayerMove& move = w.WaitForActivePlayer();
        w.run().playerClass = c.before;
        // Starts from a known speed, so that a change to 25.5 shows. Only the star at class 5
        // leaves the 17 in place.
        move.bulletSpeed = 17;
        const int score = w.battle().playerScoreAtThisLevel;
        GiveToPlayer(w, c.kind);
        EXPECT_EQ(w.run().playerClass, c.after) << c.kind << " at class " << c.before;
        EXPECT_FLOAT_EQ(move.bulletSpeed, c.before == 5 && std::string(c.kind) == "Bonus_Star" ? 17 : 25.5f);
        EXPECT_EQ(w.battle().playerScoreAtThisLevel, score + 500) << "points whatever the class";
        EXPECT_EQ(Playing(w, "sndTank_Upgrade"), 1);
        EXPECT_TRUE(Bonuses(w).empty());
        EXPECT_NE(w->Find("ScoreLabel500(Clone)"), nullptr);
    }
}

TEST(FieldBonus, ThePlayersOtherBonusesProtectFreezeAndGiveALife) {
    BattleWorld w;
    ClassicPlayerMove& move = w.WaitForActivePlayer(true);
    GiveToPlayer(w, "Bonus_Shield");
    EXPECT_TRUE(move.GetComponent<Shield>()->shieldEnable);
    GiveToPlayer(w, "Bonus_Pantone");
    EXPECT_TRUE(move.pantoneEnable);
    EXPECT_TRUE(w.run().player1PantoneEnable);
    GiveToPlayer(w, "Bonus_Time");
    EXPECT_TRUE(w.battle().timerBonusEnable);
    GiveToPlayer(w, "Bonus_Shovel");
    EXPECT_TRUE(w.battle().shovelBonusEnable);
    const int lives = w.run().playerLife;
    GiveToPlayer(w, "Bonus_Live");
    EXPECT_EQ(w.run().playerLife, lives + 1);
    EXPECT_EQ(w->Find("Player1LivesPanel")->GetComponent<UIText>()->text, std::to_string(lives + 1));
    EXPECT_EQ(Playing(w, "sndBonus_Life"), 1);
    // Five pick-ups at 500 points each, 2500 in all, counted from a new battle's zero.
    EXPECT_EQ(w.battle().playerScoreAtThisLevel, 5 * 500);
}

TEST(FieldBonus, ABombSparesTanksShowingOneAndCountsNoKills) {
    BattleWorld w;
    w.WaitForActivePlayer();
    w.ClearMap();
    GameObject& spared = w.PlaceEnemy({-8, -6});
    auto& animator = spared.AddComponent<Animator>();
    animator.controller = scenes::EnemyTankAnimation(w.engine());
    // State 1 is what spares this tank. The second enemy is given no such state and falls to the
    // bomb.
    animator.SetInteger("intTankState", 1);
    ObjectRef sparedRef(spared), goneRef(w.PlaceEnemy({8, -6}));
    // Sets the battle's own count to match the two enemies placed by hand.
    w.battle().nowNPCOnTheMap = 2;
    w.Frame();
    GiveToPlayer(w, "Bonus_Bomb");
    EXPECT_TRUE(sparedRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(w.battle().KillsOfType(1), 0);
    EXPECT_EQ(w.battle().playerScoreAtThisLevel, 500) << "the pick-up's points only";
    EXPECT_EQ(Playing(w, "sndExplosion_Tank"), 1);
    EXPECT_EQ(Playing(w, "sndTank_Upgrade"), 1);

    // With no enemy on the field only the upgrade sound plays, and the points still come.
    BattleWorld empty;
    empty.WaitForActivePlayer();
    GiveToPlayer(empty, "Bonus_Bomb");
    // Sounds are looked up in the given world, so the explosion in the first battle does not count
    // here.
    EXPECT_EQ(Playing(empty, "sndExplosion_Tank"), 0);
    EXPECT_EQ(Playing(empty, "sndTank_Upgrade"), 1);
    EXPECT_EQ(empty.battle().playerScoreAtThisLevel, 500);
}

TEST(FieldBonus, EnemiesTakeBonusesOnlyFromStageFive) {
    BattleWorld w;
    w.WaitForActivePlayer();
    w.ClearMap();
    GameObject& enemy = w.PlaceEnemy({6, -8});
    auto* npc = enemy.GetComponent<ClassicNPCController>();
    w.Frame();
    w.run().currentStage = 4;
    w.Place("Bonus_Star", {6, -8});
    w.Seconds(0.2);
    EXPECT_EQ(npc->classNPC, 1);
    ASSERT_EQ(Bonuses(w).size(), 1u) << "it stays";

    // Stage 5: the enemy that drives on takes it, with no points for anyone.
    w.run().currentStage = 5;
    // The enemy was already standing on the bonus at stage 4. Moving it off, letting time pass and
    // moving it back makes a new contact, now under stage 5.
    enemy.SetPosition({0, -8, 0});
    w.Seconds(0.2);
    enemy.SetPosition({6, -8, 0});
    w.Seconds(0.2);
    EXPECT_EQ(npc->classNPC, 2);
    EXPECT_FLOAT_EQ(npc->bulletSpeed, 25.5f);
    EXPECT_TRUE(Bonuses(w).empty());
    EXPECT_EQ(w.battle().playerScoreAtThisLevel, 0);
    EXPECT_EQ(w->Find("ScoreLabel500(Clone)"), nullptr);
}

TEST(FieldBonus, AnEnemysBonusesTurnAgainstThePlayer) {
    BattleWorld w;
    ClassicPlayerMove& move = w.WaitForActivePlayer();
    w.ClearMap();
    w.run().currentStage = 5;
    GameObject& enemy = w.PlaceEnemy({6, -8});
    auto* npc = enemy.GetComponent<ClassicNPCController>();
    // Lays the bonus where the enemy stands, so the enemy takes it rather than the player. The
    // enemy has to stay at that spot throughout the test.
    auto give = [&](const std::string& kind) {
        w.Place(kind, {6, -8});
        w.Frame();
        w.Frame();
    };
    // From class 2 the gun's three steps reach exactly 5, which leaves the star after it nothing
    // to add.
    npc->classNPC = 2;
    give("Bonus_Gun");
    EXPECT_EQ(npc->classNPC, 5);
    give("Bonus_Star");
    EXPECT_EQ(npc->classNPC, 5) << "never above 5";
    give("Bonus_Shield");
    EXPECT_TRUE(enemy.GetComponent<Shield>()->shieldEnable);
    give("Bonus_Pantone");
    EXPECT_TRUE(npc->pantoneEnable);
    give("Bonus_Time");
    EXPECT_TRUE(move.playerTimerBonusEnable);
    // Despite its name, this is the number of bricks before the ring round the eagle is built.
    // Returning to it after the shovel means the whole ring is gone.
    const size_t ringTiles = w->FindGameObjectsWithTag("Brick").size();
    w->FindWithTag("GameManager")->GetComponent<ClassicGame>()->ConstructEagleArmor(false);
    w.Frame();
    // Makes sure the ring was really built; otherwise the equal count after the shovel would prove
    // nothing.
    ASSERT_GT(w->FindGameObjectsWithTag("Brick").size(), ringTiles);
    give("Bonus_Shovel");
    EXPECT_EQ(w->FindGameObjectsWithTag("Brick").size(), ringTiles) << "the eagle stands open";

    // One reserve life: the first bonus takes it, and the second must stop at 0 rather than go to
    // -1.
    w.run().playerLife = 1;
    give("Bonus_Live");
    EXPECT_EQ(w.run().playerLife, 0);
    EXPECT_EQ(w->Find("Player1LivesPanel")->GetComponent<UIText>()->text, "0");
    give("Bonus_Live");
    EXPECT_EQ(w.run().playerLife, 0) << "no reserve tank to take";

    // The bomb comes last because it destroys the tank that the earlier checks rely on. After it,
    // the move reference must not be used, only this one.
    ComponentRef<ClassicPlayerMove> player(&move);
    give("Bonus_Bomb");
    EXPECT_FALSE(player) << "the bomb takes the player's tank";
    EXPECT_EQ(w.battle().playerScoreAtThisLevel, 0);
}

}  // namespace iv::test
