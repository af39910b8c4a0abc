/*
 * Applies a field bonus to the tank that touches it and then removes the bonus. The trigger
 * handler sorts takers by tag, and the object's name selects the effect in one of two parallel
 * chains, one for players and one for enemies. A player's class and lives are kept in the run
 * state, while an enemy's class sits on its own controller. Shield, movement and animation changes
 * go to components of the tank, and each is skipped when the component is absent.
 */
#include "bonuses/ClassicBonus.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCController.h"
#include "game/AudioModule.h"
#include "game/Tags.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/UIText.h"

namespace iv {

// A tank without an animator reads as 0, so a bomb does not spare it.
int ClassicBonus::TankState(const GameObject& tank) {
    const auto* animator = tank.GetComponent<Animator>();
    return animator ? animator->GetInteger("intTankState") : 0;
}

void ClassicBonus::Awake() {
    IronvaleOnline::Awake();
    // Game time: the bonus waits while the battle is paused.
    engine().Destroy(gameObject(), kSecondsOnTheField);
    if (sAudio) sAudio->PlaySoundWorld(sAudio->sndBonus_Spawn, 1);
}

void ClassicBonus::OnTriggerEnter2D(Collider2D& other) {
    // A bonus is taken once, even when two tanks reach it in the same step.
    if (gameObject().IsBeingDestroyed()) return;
    // The taker's tag decides the outcome; an object with neither tag leaves the bonus lying.
    GameObject& taker = other.gameObject();
    const Tag takerTag = TagOf(taker.tag);
    if (takerTag == Tag::Player) {
        ApplyPlayerEffect(taker);
        const auto* move = taker.GetComponent<ClassicPlayerMove>();
        // The points do not depend on the kind or on whether the effect changed anything: a Star
        // taken at class 5 still gives 500. A taker without a move component counts as player 1.
        Battle().AddPoints(Run(), kPoints, move ? move->player : 1);
        if (!scoreLabel500.empty())
            if (GameObject* label = engine().Instantiate(scoreLabel500, Position())) engine().Destroy(*label, 0.8);
        engine().Destroy(gameObject());
    } else if (takerTag == Tag::NPC && Run().currentStage >= kFirstStageForEnemies) {
        // Reached from stage 5 on; in stage 4 an enemy drives over the bonus and it stays for the
        // player. No points are given here.
        ApplyEnemyEffect(taker);
        engine().Destroy(gameObject());
    }
}

// Rewrites both counters from the run state, so it must be called after the lives change. Each
// label is checked on its own, as a scene may leave one unset.
void ClassicBonus::ShowLives() {
    if (ClassicGame* game = ClassicGame::Of(engine()); game && game->player1LivesCounterText)
        game->player1LivesCounterText->text = std::to_string(Run().playerLife);
    if (ClassicGame* game = ClassicGame::Of(engine()); game && game->player2LivesCounterText)
        game->player2LivesCounterText->text = std::to_string(Run().player2Life);
}

void ClassicBonus::ApplyPlayerEffect(GameObject& player) {
    const std::string& kind = name();
    auto* move = player.GetComponent<ClassicPlayerMove>();
    // The bonus acts on the player whose tank took it.
    const int who = move ? move->player : 1;
    // A reference into the run state: assigning to it below changes the stored class itself, even
    // when the tank has no move component.
    int& playerClass = Run().Class(who);
    ClipPtr sound = sAudio ? sAudio->sndTank_Upgrade : nullptr;
    if (kind == "Bonus_Star(Clone)") {
        // Class 4 goes to 5; at 5 neither class nor bullet speed is touched, yet the sound at the
        // end still plays.
        if (playerClass <= 4) {
            playerClass = ClassAfterStar(playerClass);
            if (move) {
                move->bulletSpeed = kUpgradedBulletSpeed;
                move->UpdateAnimation();
            }
        }
    } else if (kind == "Bonus_Gun(Clone)") {
        // Class 1 becomes 4 and 2 becomes 5, while 3 and 4 also end at 5, so a Gun never passes
        // the top class.
        playerClass = ClassAfterGun(playerClass);
        if (move) {
            move->bulletSpeed = kUpgradedBulletSpeed;
            move->UpdateAnimation();
        }
    } else if (kind == "Bonus_Shield(Clone)") {
        if (auto* shield = player.GetComponent<Shield>()) shield->ShieldOn(10);
    } else if (kind == "Bonus_Pantone(Clone)") {
        if (move) move->PantoneEnable();
    } else if (kind == "Bonus_Shovel(Clone)") {
        if (ClassicGame* game = ClassicGame::Of(engine())) game->EnableShovelBonus();
    } else if (kind == "Bonus_Time(Clone)") {
        if (ClassicGame* game = ClassicGame::Of(engine())) game->EnableTimerBonus();
    } else if (kind == "Bonus_Live(Clone)") {
        Run().Life(who) += 1;
        ShowLives();
        // Replaces the upgrade sound chosen at the start, so the shared call at the end plays the
        // life sound.
        sound = sAudio ? sAudio->sndBonus_Life : nullptr;
    } else if (kind == "Bonus_Bomb(Clone)") {
        // The list is a copy made before the loop, so destroying tanks does not disturb the
        // iteration. The explosion is played once for the whole group, not per tank.
        std::vector<GameObject*> enemies = engine().FindGameObjectsWithTag("NPC");
        if (!enemies.empty() && sAudio) sAudio->PlaySoundWorld(sAudio->sndExplosion_Tank, 0.5f);
        for (GameObject* npc : enemies)
            if (TankState(*npc) != 1)
                if (auto* tank = npc->GetComponent<ClassicNPCController>()) tank->DestroyObject(true);
    } else {
        return;  // not a bonus of ours: no effect and no sound
    }
    if (sAudio) sAudio->PlaySoundWorld(sound, 1);
}

// The enemy's counterpart plays no sound of its own, and a name it does not know simply has no
// effect.
void ClassicBonus::ApplyEnemyEffect(GameObject& enemy) {
    const std::string& kind = name();
    auto* npc = enemy.GetComponent<ClassicNPCController>();
    if (kind == "Bonus_Star(Clone)") {
        // Raises only this tank's class; the run state holds the players' classes and stays as it
        // is.
        if (npc && npc->classNPC <= 4) {
            npc->classNPC = ClassAfterStar(npc->classNPC);
            npc->bulletSpeed = kUpgradedBulletSpeed;
            npc->UpdateAnimation();
        }
    } else if (kind == "Bonus_Gun(Clone)") {
        if (npc) {
            npc->classNPC = ClassAfterGun(npc->classNPC);
            npc->bulletSpeed = kUpgradedBulletSpeed;
        }
    } else if (kind == "Bonus_Shield(Clone)") {
        if (auto* shield = enemy.GetComponent<Shield>()) shield->ShieldOn(10);
    } else if (kind == "Bonus_Pantone(Clone)") {
        if (npc) npc->PantoneEnable();
    } else if (kind == "Bonus_Shovel(Clone)") {
        ClassicGame::DestructEagleArmor(engine());
    } else if (kind == "Bonus_Time(Clone)") {
        // The hold is put on every player tank found, not on one chosen player.
        for (GameObject* player : engine().FindGameObjectsWithTag("Player"))
            if (auto* move = player->GetComponent<ClassicPlayerMove>()) move->TimerBonusHoldModeEnable();
    } else if (kind == "Bonus_Live(Clone)") {
        // Only a reserve tank can be taken: below 0 the player would neither get a new tank nor
        // lose the battle when the last one falls, and the battle could not end but at the eagle.
        // In a battle of two it is turned against both players.
        for (int p = 1; p <= Battle().numberOfPlayers && p <= 2; ++p)
            if (Run().Life(p) > 0) Run().Life(p) -= 1;
        // Once, after both players are handled: lives of 2 and 0 become 1 and 0, and both counters
        // are redrawn.
        ShowLives();
    } else if (kind == "Bonus_Bomb(Clone)") {
        // Mirrors the player's bomb: tanks whose state is 1 are spared, the other player tanks are
        // destroyed.
        for (GameObject* player : engine().FindGameObjectsWithTag("Player"))
            if (TankState(*player) != 1)
                if (auto* move = player->GetComponent<ClassicPlayerMove>()) move->DestroyObject();
    }
}

}  // namespace iv
