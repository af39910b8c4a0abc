#include "battle/ClassicGame.h"

#include <cmath>

#include "ads/AdManager.h"
#include "battle/ClassicBullet.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/ClassicPlayerMove.h"
#include "game/AppModule.h"
#include "game/AudioModule.h"
#include "game/BattleEvents.h"
#include "game/IEnemyTank.h"
#include "game/Tags.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
// The eight cells of the ring around the eagle, in the order the ring is built.
constexpr Vec3 kRing[] = {{-1.5f, -25.5f, 0}, {-1.5f, -24.5f, 0}, {-1.5f, -23.5f, 0}, {-0.5f, -23.5f, 0},
                          {0.5f, -23.5f, 0},  {1.5f, -23.5f, 0},  {1.5f, -24.5f, 0},  {1.5f, -25.5f, 0}};

// The controller of one engine's battle.
struct BattleController : EngineSystem {
    ComponentRef<ClassicGame> game;
};
BattleController& ControllerSlot(Engine& engine) {
    if (auto* slot = engine.GetSystem<BattleController>()) return *slot;
    return engine.AddSystem(std::make_unique<BattleController>());
}
}  // namespace

ClassicGame* ClassicGame::Of(Engine& engine) { return ControllerSlot(engine).game.Get(); }

// Stages are 35 levels long: level 35 is stage 1, level 36 is stage 2, and from 176 on the stage
// stays 6. Zero and negative numbers also give stage 1.
int ClassicGame::StageOfLevel(int levelNumber) {
    if (levelNumber <= 35) return 1;
    if (levelNumber <= 70) return 2;
    if (levelNumber <= 105) return 3;
    if (levelNumber <= 140) return 4;
    if (levelNumber <= 175) return 5;
    return 6;
}

void ClassicGame::SetStageForCurrentLevelNumber(RunState& run) {
    run.currentStage = StageOfLevel(run.currentLevelNumber);
}

void ClassicGame::StartLevel(Engine& engine, int num) {
    RunState& run = GameSession::Of(engine).run;
    run.currentLevelNumber = num;
    SetStageForCurrentLevelNumber(run);
    run.player1PantoneEnable = false;
    run.playerLife = 2;
    run.playerClass = run.currentStage > 1 ? 2 : 1;
    run.player2PantoneEnable = false;
    run.player2Life = run.playerLife;
    run.player2Class = run.playerClass;
    if (Modules::Of(engine).app) engine.LoadScene("3_Game");
}

void ClassicGame::StartLevel(Engine& engine, int num, int players) {
    GameSession::Of(engine).run.players = players == 2 ? 2 : 1;
    StartLevel(engine, num);
}

void ClassicGame::DestructEagleArmor(Engine& engine) {
    auto* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics) return;
    // The box covers the ring's cells whole. Queries count only colliders that reach into the box,
    // and the outer brick pieces of the ring merely touch the 3 x 2 box between the ring's
    // centres, so they were left behind under every new ring; the neighbouring cells only touch
    // this box and stay.
    for (Collider2D* c : physics->OverlapBoxAll({0, -24.5f}, {4, 3}, 0)) {
        // Every tile but the gray blocks.
        if (IsOneOf(c->gameObject().tag, Tag::Brick | Tag::Armor | Tag::Grass | Tag::Ice | Tag::Water))
            engine.Destroy(c->gameObject());
    }
}

// ---- Creation and first frame ----------------------------------------------------------------

void ClassicGame::Awake() {
    // Replaces the base creation step: it needs only the modules, which took their slots in their own.
    ControllerSlot(engine()).game = this;
    ResetStatisticValues();
    // The battle's ends come as events from the rules where they happen.
    BattleEvents& events = BattleEvents::Of(engine());
    events.waveCleared.Connect(*this, [this](const WaveCleared&) {
        IV_ASSERT(Battle().bornNPC == BattleState::kEnemiesPerLevel && Battle().nowNPCOnTheMap == 0,
                  "the wave is cleared only once all of it came and went");
        Win();
    });
    events.eagleDestroyed.Connect(*this, [this](const EagleDestroyed&) { GameOver(4); });
    events.playerHit.Connect(*this, [this](const PlayerHit& hit) {
        if (!hit.lastTank) return;
        // A player out of tanks waits while the other plays on: the battle is lost when both are.
        Battle().playerOut[hit.player == 2 ? 2 : 1] = true;
        if (!Battle().AllPlayersOut()) return;
        // The life button invites a continue.
        SetLifeButtons(1);
        GameOver(5);
    });
    Bind("ActivateScripts", [this] { ActivateScripts(); });
    Bind("GameControllerTick", [this] { GameControllerTick(); });
    Bind("Win2", [this] { Win2(); });
    Bind("DisableBonusLifeAnimationOnPanel", [this] { DisableBonusLifeAnimationOnPanel(); });
    Bind("DisableTimerBonus", [this] { DisableTimerBonus(); });
}

void ClassicGame::ResetStatisticValues() {
    if (sUserProfile && sUserProfile->currentPlayerIsTester) {
        sUserProfile->purchaseBalanceLife = 3;
        sUserProfile->purchaseBalanceStars = 3;
        sUserProfile->purchaseBalanceShields = 3;
        sUserProfile->purchaseBalanceShovels = 3;
    }
    // The level's score, kills and flags, and the enemy wave's counters, start afresh.
    GameSession::Of(engine()).StartBattle();
    Battle().numberOfPlayers = Run().players;
    // The coin belongs to the win that noted it: one never tallied is not paid by a later level.
    Run().coinShow = false;
}

void ClassicGame::Start() {
    Invoke("ActivateScripts", 1.5);
    InvokeRepeating("GameControllerTick", 1.5, 0.05);
    // The player's own map is theirs, whichever level lends it its enemies.
    const bool ownMap = Run().constructedLevel > 0;
    if (startLevelNumberText)
        startLevelNumberText->text = ownMap ? "YOUR MAP" : "STAGE " + std::to_string(Run().currentLevelNumber);
    if (panelLevelNumberText) panelLevelNumberText->text = ownMap ? "MAP" : std::to_string(Run().currentLevelNumber);
    // New players lost the eagle without knowing it mattered: until the first win, say so.
    if (goalText)
        goalText->text =
            sUserProfile && sUserProfile->playerMaxOpenedLevel <= 1 ? "PROTECT THE EAGLE AND DESTROY 20 TANKS" : "";
    if (player1LivesCounterText) player1LivesCounterText->text = std::to_string(Run().playerLife);
    if (player2LivesCounterText) player2LivesCounterText->text = std::to_string(Run().player2Life);
    if (sAudio) sAudio->PlayStartLevelMusic();
}

void ClassicGame::ActivateScripts() {
    if (!gameObject().activeInHierarchy()) return;
    if (playerSpawner) playerSpawner->SetEnabled(true);
    if (npcSpawner) npcSpawner->SetEnabled(true);
}

// ---- Tick and hand-off -----------------------------------------------------------------------

void ClassicGame::GameControllerTick() {
    if (Battle().shovelBonusEnable) CheckDisableShovelBonus();
    // Compared in whole seconds, since a tick would hardly ever land on the exact deadline.
    // GameOver(4) at 12.3 sets 16.3, and the ticks from 16.0 until just before 17 match. A match
    // with neither result flag set loads no scene.
    if (std::trunc(engine().time().time) == std::trunc(static_cast<double>(timeForLoadNextScene)))
        HandOffToScoreScene();
}

void ClassicGame::HandOffToScoreScene() {
    // Online, both games must reach the tally on the same frame: no interstitial on the way (nor
    // in a rated battle, which the server plays again without one).
    if (AdManager::Ins(engine()) && !Run().AdFree()) {
        ComponentRef<ClassicGame> self(this);
        AdManager::Ins(engine())->ShowFull([self] {
            if (self) self->LoadScoreScene();
        });
    } else {
        LoadScoreScene();
    }
}

void ClassicGame::LoadScoreScene() {
    // The flags are read at the moment of loading, so a defeat taken back by StopGameOver in the
    // meantime keeps the battle running.
    if (Battle().gameOver || Battle().gameWin) engine().LoadScene("4_Score");
}

// ---- Win, game over, continue ----------------------------------------------------------------

void ClassicGame::Win() {
    Battle().gameWin = true;
    if (sUserProfile && Run().currentLevelNumber >= sUserProfile->playerMaxOpenedLevel) {
        Run().coinShow = true;
        sUserProfile->playerMaxOpenedLevel += 1;
        // Saved now, not only by the tally's request: a player who closes the game in the
        // seconds before the tally keeps the level they opened.
        sUserProfile->SaveLocalProgress();
    }
    for (GameObject* player : engine().FindGameObjectsWithTag("Player"))
        if (auto* source = player->GetComponent<AudioSource>()) source->Stop();
    Invoke("Win2", 3);
}

void ClassicGame::Win2() { HandOffToScoreScene(); }

void ClassicGame::SetActiveJoystick(bool active) {
    // The pause menu sits on the controller's own object.
    if (auto* menu = GetComponent<ClassicMenuInGame>())
        if (menu->activeJoystick) menu->activeJoystick->SetActive(active);
}

void ClassicGame::GameOver(int intTime) {
    SetActiveJoystick(false);
    for (GameObject* player : engine().FindGameObjectsWithTag("Player")) {
        if (auto* animator = player->GetComponent<Animator>())
            animator->SetInteger("intTankState", static_cast<int>(TankStates::Spawn));
        if (auto* move = player->GetComponent<ClassicPlayerMove>()) {
            move->SetEnabled(false);
            move->correctiveValueForAnimation = 0;
            move->UpdateAnimation();
        }
        if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
        if (auto* source = player->GetComponent<AudioSource>()) source->SetEnabled(false);
    }
    if (!Banner() && !gameOverText.empty()) gameOverBanner = engine().Instantiate(gameOverText, {0, 0, 0});
    Battle().gameOver = true;
    timeForLoadNextScene = static_cast<float>(engine().time().time + intTime);
}

void ClassicGame::StopGameOver(int player) {
    if (sUserProfile) sUserProfile->purchaseBalanceLife -= 1;
    // The continue is the player's whose life button asked for it (player 1's from elsewhere).
    const int p = player == 2 && Battle().numberOfPlayers == 2 ? 2 : 1;
    Run().Life(p) += 1;
    Battle().playerOut[p] = false;
    ShowLives();
    SetLifeButtons(2);
    if (GameObject* banner = Banner())
        if (auto* a = banner->GetComponent<Animator>()) a->SetBool("blnCancel", true);

    std::vector<GameObject*> enemies = engine().FindGameObjectsWithTag("NPC");
    if (!enemies.empty()) {
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndExplosion_Tank, 0.5f);
        for (GameObject* npc : enemies)
            if (npc->LocalPosition().y < -12)
                if (auto* tank = npc->GetComponent<IEnemyTank>()) tank->DestroyObject(true);
    }
    for (GameObject* bullet : engine().FindGameObjectsWithTag("Bullet"))
        if (auto* b = bullet->GetComponent<ClassicBullet>()) b->DestroyObject();

    Invoke("DisableBonusLifeAnimationOnPanel", 1.5);
    SetActiveJoystick(true);
    Run().clickOnLiveBonus = false;
    Battle().gameOver = false;
    timeForLoadNextScene = 0;
}

void ClassicGame::DisableBonusLifeAnimationOnPanel() {
    for (const ObjectRef* button : {&bonusLifeOnPanelObject, &bonusLifeOnPanelObject2})
        if (*button)
            if (auto* a = (*button)->GetComponent<Animator>()) a->SetInteger("animationState", 0);
    if (GameObject* banner = Banner()) engine().Destroy(*banner);
}

GameObject* ClassicGame::Banner() const {
    GameObject* banner = gameOverBanner.Get();
    return banner && banner->activeInHierarchy() ? banner : nullptr;
}

void ClassicGame::ShowLives() {
    if (UIText* text = player1LivesCounterText.Get(); text && text->gameObject().activeInHierarchy())
        text->text = std::to_string(Run().playerLife);
    if (UIText* text = player2LivesCounterText.Get(); text && text->gameObject().activeInHierarchy())
        text->text = std::to_string(Run().player2Life);
}

Animator* ClassicGame::LifeButton() const {
    GameObject* button = bonusLifeOnPanelObject.Get();
    return button && button->activeInHierarchy() ? button->GetComponent<Animator>() : nullptr;
}

void ClassicGame::SetLifeButtons(int state) {
    for (const ObjectRef* ref : {&bonusLifeOnPanelObject, &bonusLifeOnPanelObject2})
        if (GameObject* button = ref->Get(); button && button->activeInHierarchy())
            if (auto* a = button->GetComponent<Animator>()) a->SetInteger("animationState", state);
}

// ---- Timer and shovel bonuses ----------------------------------------------------------------

void ClassicGame::EnableTimerBonus() {
    Battle().timerBonusEnable = true;
    // Each bonus schedules its own end; the first to run ends the freeze.
    engine().scheduler().Add(RawHandle(), "DisableTimerBonus", engine().time().time + 10, -1,
                             [self = ComponentRef<ClassicGame>(this)] {
                                 if (self) self->DisableTimerBonus();
                             });
}

void ClassicGame::DisableTimerBonus() {
    Battle().timerBonusEnable = false;
    for (GameObject* npc : engine().FindGameObjectsWithTag("NPC"))
        if (auto* tank = npc->GetComponent<IEnemyTank>()) tank->SetFireEnabled(true);
}

// Does not clear the cells first: callers run DestructEagleArmor before it, since a clearing
// afterwards would query the new tiles too and skipping it would stack two rings. An empty
// template name builds nothing.
void ClassicGame::ConstructEagleArmor(bool armor) {
    const std::string& tile = armor ? armorBlock : brickBlock;
    if (tile.empty()) return;
    for (Vec3 p : kRing) engine().Instantiate(tile, p);
}

void ClassicGame::EnableShovelBonus() {
    Battle().shovelBonusEnable = true;
    DestructEagleArmor(engine());
    ConstructEagleArmor(true);
    shovelBonusStartTime = timeCounter = static_cast<float>(engine().time().timeSinceLevelLoad());
}

// Armour stands for 16 seconds, then the ring blinks until 20 seconds have passed and ends as
// brick. For a bonus taken at level time 100, blinking starts at 116 and the final brick ring
// comes just after 120.
void ClassicGame::CheckDisableShovelBonus() {
    const float now = static_cast<float>(engine().time().timeSinceLevelLoad());
    if (now < shovelBonusStartTime + 16) return;
    if (now > timeCounter + 0.3f) {
        DestructEagleArmor(engine());
        ConstructEagleArmor(!armorGerbShieldFlag);
        // The flag records what the last blink built, true for armour, so each blink builds the
        // other kind.
        armorGerbShieldFlag = !armorGerbShieldFlag;
        timeCounter = now;
    }
    if (now - shovelBonusStartTime > 20) {
        DestructEagleArmor(engine());
        ConstructEagleArmor(false);
        // Clearing the flag stops GameControllerTick from calling this again; otherwise the ring
        // would be rebuilt on every tick.
        Battle().shovelBonusEnable = false;
    }
}

}  // namespace iv
