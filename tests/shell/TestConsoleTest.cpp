// The tester console: who it opens for and with which buttons, every button's effect, bonuses
// only in a battle with a tank, and the wipe that leaves the profile in memory as it was.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCController.h"
#include "game/AppModule.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/TesterConsole.h"
#include "shell/TestConsole.h"

namespace iv::test {

namespace {
// Opens the tester console in a battle world, presses its buttons or calls its methods, and checks
// the effect on the run, the battle, the profile and the store. The helpers find the console by
// the name of its clone and look for buttons beneath it. Apart from the plain lookup they
// dereference what they find, so a test must first let the world run until the console is open.
// Some effects are set up by hand beforehand, such as a class, an enemy's state or a stored key,
// so that the change can be seen.
GameObject* Console(BattleWorld& w) { return w->Find("TesterConsole(Clone)"); }
TestConsole& ConsoleOf(BattleWorld& w) { return *Console(w)->GetComponent<TestConsole>(); }
UserProfileModule& Profile(BattleWorld& w) { return *Modules::Of(w.engine()).userProfile; }

// The buttons hang under the console's second child, so this depends on the order of its children.
bool ButtonsShown(BattleWorld& w) { return Console(w)->Children().at(1)->activeSelf(); }

int Playing(BattleWorld& w, const std::string& clip) {
    int n = 0;
    // A source may have no clip, so that is tested before its name; each match then adds one to
    // the count.
    for (auto* s : w->FindObjectsOfType<AudioSource>()) n += s->clip && s->clip->name == clip && s->isPlaying();
    return n;
}

// Both lookups are dereferenced unchecked, so the name must be that of an existing button object.
UIButton& Button(BattleWorld& w, const std::string& name) {
    return *Console(w)->FindDescendant(name)->GetComponent<UIButton>();
}
}  // namespace

TEST(TestConsole, OpensForTheTesterFlagWithoutButtonsAndForTheNicknameWithThem) {
    {
        // The inner block ends this world before the second one is built.
        BattleWorld w({.nick = "Somebody"});
        w.Frame();
        EXPECT_EQ(Console(w), nullptr) << "an ordinary player";
        Profile(w).currentPlayerIsTester = true;
        // The flag is set after the world has started, so a launcher is added now to act on it,
        // and the two frames let the console appear.
        scenes::AddTesterConsoleLauncher(w.engine());
        w.Frame();
        w.Frame();
        ASSERT_NE(Console(w), nullptr);
        EXPECT_FALSE(ButtonsShown(w)) << "the flag alone shows no buttons";
    }
    BattleWorld w({.nick = "ProbeKit"});
    w.Frame();
    ASSERT_NE(Console(w), nullptr);
    EXPECT_TRUE(ButtonsShown(w));
    EXPECT_NE(Console(w)->FindDescendant("ClearLocalDataButton"), nullptr);
}

TEST(TestConsole, BonusButtonsFollowTheClassRulesAndGiveTheKeysBackToTheTank) {
    BattleWorld w({.nick = "ProbeKit"});
    ClassicPlayerMove& move = w.WaitForActivePlayer(true);
    TestConsole& console = ConsoleOf(w);
    // The class before a bonus and the class it must give. Star adds one and stops at 5. Gun takes
    // 1 to 4 and 2 to 5, and from 3 it also stops at 5.
    struct Case {
        const char* bonus;
        int before, after;
    } cases[] = {{"Star", 5, 5}, {"Star", 2, 3}, {"Gun", 1, 4}, {"Gun", 3, 5}, {"Gun", 2, 5}};
    for (const Case& c : cases) {
        w.run().playerClass = c.before;
        Button(w, std::string("Bonus") + c.bonus + "Button").Press();
        EXPECT_EQ(w.run().playerClass, c.after) << c.bonus << " at " << c.before;
        // The press moved the selection to the button; it must return to the tank, or the keys
        // would go on working the console.
        EXPECT_EQ(EventSystem::Of(w.engine())->currentSelectedGameObject(), &move.gameObject());
        w.Frame();
        EXPECT_GE(Playing(w, "sndTank_Upgrade"), 1);
        // Lets the upgrade sound end, so that the next round hears its own sound and not this one.
        w.Seconds(1.1);
    }
    console.Bonus("Shield");
    EXPECT_TRUE(move.GetComponent<Shield>()->shieldEnable);
    console.Bonus("Pantone");
    EXPECT_TRUE(move.pantoneEnable);
    console.Bonus("Time");
    EXPECT_TRUE(w.battle().timerBonusEnable);
    console.Bonus("Shovel");
    EXPECT_TRUE(w.battle().shovelBonusEnable);
    const int lives = w.run().playerLife;
    console.Bonus("Live");
    EXPECT_EQ(w.run().playerLife, lives + 1);
    EXPECT_EQ(w->Find("Player1LivesPanel")->GetComponent<UIText>()->text, std::to_string(lives + 1));
    // The check for silence below needs the earlier bonus sounds to have ended first.
    w.Seconds(1.1);
    console.Bonus("Rocket");
    w.Frame();
    EXPECT_EQ(Playing(w, "sndTank_Upgrade") + Playing(w, "sndBonus_Life"), 0) << "an unknown bonus does nothing";
    EXPECT_EQ(w.run().playerLife, lives + 1);
}

TEST(TestConsole, TheBombSparesStateOneAndStopStopsTheRest) {
    BattleWorld w({.nick = "ProbeKit"});
    w.WaitForActivePlayer();
    w.ClearMap();
    TestConsole& console = ConsoleOf(w);
    GameObject& spared = w.PlaceEnemy({-8, -6});
    // This enemy is put in state 1, which the bomb must spare; the other enemy is left without
    // that state and must go.
    auto& animator = spared.AddComponent<Animator>();
    animator.controller = scenes::EnemyTankAnimation(w.engine());
    animator.SetInteger("intTankState", 1);
    // These references can be asked later whether their object still exists, which a plain C++
    // reference cannot tell.
    ObjectRef sparedRef(spared), goneRef(w.PlaceEnemy({8, -6}));
    // Matches the count to the two enemies placed by hand.
    w.battle().nowNPCOnTheMap = 2;
    w.Frame();
    console.Bonus("Bomb");
    w.Frame();
    EXPECT_TRUE(sparedRef);
    EXPECT_FALSE(goneRef);
    // Enemies removed by the console's bomb must not be scored as kills.
    EXPECT_EQ(w.battle().KillsOfType(1), 0);
    auto* npc = spared.GetComponent<ClassicNPCController>();
    // Switched on first, so that finding it off afterwards is the work of NPCStop.
    npc->SetEnabled(true);
    console.NPCStop();
    EXPECT_FALSE(npc->enabled());
    console.Win();
    EXPECT_TRUE(w.battle().gameWin);
}

TEST(TestConsole, BonusesOutsideTheBattleDoNothing) {
    BattleWorld w({.nick = "ProbeKit"});
    w.WaitForActivePlayer();
    w->LoadSceneNow("1_Menu");
    // A decoy with a player's name and tag: bonuses must stay without effect outside the battle
    // even when a search for the tank would find something.
    GameObject& stray = w->CreateObject("Player1");
    stray.tag = "Player";
    // The console is added by hand because the scene has just been changed.
    auto& console = w->CreateObject("Console").AddComponent<TestConsole>();
    const int lives = w.run().playerLife, tankClass = w.run().playerClass;
    for (const char* bonus : {"Live", "Star", "Gun"}) console.Bonus(bonus);
    EXPECT_EQ(w.run().playerLife, lives);
    EXPECT_EQ(w.run().playerClass, tankClass);
}

TEST(TestConsole, ProfileButtonsChangeTheProfileInMemoryAndTheWipeLeavesItAsItWas) {
    BattleWorld w({.nick = "ProbeKit"});
    w.Frame();
    TestConsole& console = ConsoleOf(w);
    UserProfileModule& profile = Profile(w);
    profile.playerScore = 1234;
    console.OpenLevels();
    EXPECT_EQ(profile.playerMaxOpenedLevel, 175);
    EXPECT_FALSE(profile.needSaveAllTrigger) << "written by the next full save, not asked for";
    console.SetPlayerID();
    EXPECT_EQ(profile.playerID, "PdfvkiYtmpy");
    EXPECT_TRUE(Modules::Of(w.engine()).app->offlineAuthorization);
    // A retry still running could replace the id that was just set.
    EXPECT_FALSE(profile.IsInvoking("GetMobilePlatformUserIDController")) << "the user-id retries stop";
    EXPECT_EQ(StoreSystem::Of(w.engine())->GetString("UserID"), "") << "the id is not stored";

    KeyValueStore& store = *StoreSystem::Of(w.engine());
    // The wipe has to clear this key as well as the nickname, so it is written here to be there
    // beforehand.
    store.SetInt("NumInterShowed", 2);
    UIButton& wipe = Button(w, "ClearLocalDataButton");
    wipe.Press();
    EXPECT_TRUE(store.HasKey("Nick")) << "one press only asks";
    // The second press confirms the first and does the wipe.
    wipe.Press();
    EXPECT_FALSE(store.HasKey("Nick"));
    EXPECT_FALSE(store.HasKey("NumInterShowed"));
    // The wipe empties the store but not the fields, so the values set above must still be in
    // memory.
    EXPECT_EQ(profile.playerNick, "ProbeKit");
    EXPECT_EQ(profile.playerScore, 1234);
    EXPECT_EQ(profile.playerMaxOpenedLevel, 175);
    // A full save from those untouched fields brings the keys back, level 175 included, so the
    // wipe has not stopped saving.
    profile.needSaveAllTrigger = true;
    w.Seconds(1.1);
    EXPECT_EQ(store.GetString("Nick"), "ProbeKit") << "the next full save writes the keys again";
    EXPECT_EQ(store.GetInt("ProgressLevel"), 175);
}

}  // namespace iv::test
