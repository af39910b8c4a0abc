/*
 * Acts directly on the running game, the profile and the local store, without going through normal
 * play. Start leads to Initialize, which decides by the object's name whether this instance sets
 * up the console window or launches one. Most buttons arrive through the names bound in Awake,
 * while Bonus picks its effect from the string it is given. The game, profile, store and audio are
 * looked up through pointers that may be null, and a step whose target is absent is skipped.
 */
#include "shell/TestConsole.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "bonuses/ClassicBonus.h"
#include "enemies/ClassicNPCController.h"
#include "game/AppModule.h"
#include "game/AudioModule.h"
#include "game/UserProfileModule.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"

namespace iv {

void TestConsole::Awake() {
    IronvaleOnline::Awake();
    // The console's buttons call these by name; Bonus takes its name from its button.
    Bind("Win", [this] { Win(); });
    Bind("SetPlayerID", [this] { SetPlayerID(); });
    Bind("OpenLevels", [this] { OpenLevels(); });
    Bind("ClearLocalData", [this] { ClearLocalData(); });
    Bind("NPCStop", [this] { NPCStop(); });
}

void TestConsole::Start() { Initialize(); }

// The flag or the nick is enough to launch the console, but the button panel needs the nick.
// Without a profile nobody is a tester.
bool TestConsole::ProfileIsTester() const {
    return sUserProfile && (sUserProfile->currentPlayerIsTester || sUserProfile->playerNick == kTesterNick);
}

void TestConsole::Initialize() {
    if (IsConsole()) {
        if (comCanvas) comCanvas->worldCamera = comMainCamera;
        // The tester flag alone opens the console without its buttons.
        EnableButtons(sUserProfile && sUserProfile->playerNick == kTesterNick);
        // Returning here keeps the console from going on to launch another console.
        return;
    }
    if (ProfileIsTester() && !consolePrefab.empty()) engine().Instantiate(consolePrefab);
}

void TestConsole::EnableButtons(bool shown) {
    const auto& children = gameObject().Children();
    // Counted from 0, so index 1 is the second child; with fewer than two children nothing
    // changes.
    if (children.size() > 1) children[1]->SetActive(shown);
}

void TestConsole::Win() {
    if (ClassicGame* game = ClassicGame::Of(engine())) game->Win();
}

void TestConsole::SetPlayerID() {
    if (sApp) sApp->offlineAuthorization = true;
    if (sUserProfile) {
        sUserProfile->playerID = kTestPlayerID;
        // The retry waiting for a connection would find the id set anyway; it need not wait.
        sUserProfile->CancelInvoke("GetMobilePlatformUserIDController");
    }
}

void TestConsole::OpenLevels() {
    // Changes only the profile in memory; nothing is saved here.
    if (sUserProfile) sUserProfile->playerMaxOpenedLevel = kLastLevel;
}

void TestConsole::ClearLocalData() {
    // The profile in memory stays as it is; its next full save writes its keys again.
    if (KeyValueStore* store = StoreSystem::Of(engine())) store->DeleteAll();
}

void TestConsole::NPCStop() {
    // Runs once over the enemies present now, so one that appears later is not stopped by this
    // press.
    for (GameObject* npc : engine().FindGameObjectsWithTag("NPC"))
        if (auto* tank = npc->GetComponent<ClassicNPCController>()) tank->SetEnabled(false);
}

void TestConsole::Bonus(const std::string& bonusName) {
    // Outside this scene, or without player 1's tank, the method leaves before any effect, sound
    // or change of selection.
    if (engine().ActiveScene() != "3_Game") return;
    GameObject* player = ClassicPlayerMove::TankOf(engine(), 1);  // player 1's tank
    if (!player) return;
    auto* move = player->GetComponent<ClassicPlayerMove>();
    // The upgrade sound is the default; "Live" replaces it and an unknown name clears it.
    ClipPtr sound = sAudio ? sAudio->sndTank_Upgrade : nullptr;
    RunState& run = Run();
    auto game = [this] { return ClassicGame::Of(engine()); };
    if (bonusName == "Pantone") {
        if (move) move->PantoneEnable();
    } else if (bonusName == "Bomb") {
        // Tanks whose state is 1 are passed over and stay.
        for (GameObject* npc : engine().FindGameObjectsWithTag("NPC"))
            if (ClassicBonus::TankState(*npc) != 1)
                if (auto* tank = npc->GetComponent<ClassicNPCController>()) tank->DestroyObject(true);
    } else if (bonusName == "Star") {
        // Above class 4 a star leaves class, bullet speed and animation alone, though the sound
        // still plays. "Gun" below has no such limit.
        if (run.playerClass <= 4) {
            run.playerClass = ClassicBonus::ClassAfterStar(run.playerClass);
            if (move) {
                move->bulletSpeed = ClassicBonus::kUpgradedBulletSpeed;
                move->UpdateAnimation();
            }
        }
    } else if (bonusName == "Gun") {
        run.playerClass = ClassicBonus::ClassAfterGun(run.playerClass);
        if (move) {
            move->bulletSpeed = ClassicBonus::kUpgradedBulletSpeed;
            move->UpdateAnimation();
        }
    } else if (bonusName == "Shield") {
        if (auto* shield = player->GetComponent<Shield>()) shield->ShieldOn(10);
    } else if (bonusName == "Shovel") {
        if (ClassicGame* g = game()) g->EnableShovelBonus();
    } else if (bonusName == "Time") {
        if (ClassicGame* g = game()) g->EnableTimerBonus();
    } else if (bonusName == "Live") {
        // Raised before ShowLives, so the count is already new when the display is refreshed; the
        // life is added even if no game object is found.
        run.playerLife += 1;
        if (ClassicGame* g = game()) g->ShowLives();
        sound = sAudio ? sAudio->sndBonus_Life : nullptr;
    } else {
        // An unknown name is silent, yet the selection still returns to the tank below.
        sound = nullptr;
    }
    if (sound && sAudio) sAudio->PlaySoundWorld(sound, 1);
    // The keys go back to the game, not to the button just pressed.
    if (EventSystem* events = EventSystem::Of(engine())) events->SetSelectedGameObject(player);
}

}  // namespace iv
