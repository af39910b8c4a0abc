/*
 * Works out the level's spawn interval and its limit on living tanks once, then checks on every
 * update whether the clock, the field count and the wave count all allow another enemy. A spawn
 * raises both counters, gives the tank its roster type and birth number, removes an icon from the
 * side panel and restarts the clock. Counters and clock live in the shared game state, which is
 * how MoveSpawnClockForKill can reset the clock without a spawner at hand.
 */
#include "enemies/ClassicNPCSpawn.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicLevelText.h"
#include "enemies/ClassicNPCController.h"
#include "platform/core/Assert.h"

namespace iv {

// Level 1 with one player gives (190 - 4) / 60 = 3.1 s; a second player takes off another third of
// a second.
float ClassicNPCSpawn::SpawnIntervalFor(int levelNumber, int players) {
    // In floating point: a level number from outside (an option, a stored value) cannot overflow.
    return static_cast<float>((190.0 - 4.0 * levelNumber - 20.0 * (players - 1)) / 60.0);
}

int ClassicNPCSpawn::MaxRealtimeNPCFor(int stage, int players) {
    // Stage 3 with two players gives 5 + 2 = 7.
    int most = stage <= 2 ? 4 : stage == 3 ? 5 : 6;
    if (players == 2) most += 2;
    return most;
}

void ClassicNPCSpawn::MoveSpawnClockForKill(Engine& engine) {
    // The clock is set to 1.5 s before now, whatever it held: with an interval of 3.1 s the next
    // enemy is due 1.6 s after this call.
    GameSession::Of(engine).run.lastSpawnTime = static_cast<float>(engine.time().fixedUnscaledTime) - 1.5f;
}

void ClassicNPCSpawn::OnEnable() {
    if (setUpDone) return;
    setUpDone = true;
    SetMaxRealtimeNPCOnThisLevel();
    CalculateSpawnInterval();
    // The rotation starts at the second point and goes on to the third, the first and round again.
    currentSpawnPoint = spawnPoint2;
}

void ClassicNPCSpawn::SetMaxRealtimeNPCOnThisLevel() {
    maxRealtimeNPCOnThisLevel = MaxRealtimeNPCFor(Run().currentStage, Battle().numberOfPlayers);
}

void ClassicNPCSpawn::CalculateSpawnInterval() {
    Battle().spawnInterval = SpawnIntervalFor(Run().currentLevelNumber, Battle().numberOfPlayers);
}

void ClassicNPCSpawn::Update() {
    const float t = static_cast<float>(engine().time().fixedUnscaledTime);
    if (t - Run().lastSpawnTime > Battle().spawnInterval && Battle().nowNPCOnTheMap < maxRealtimeNPCOnThisLevel &&
        Battle().bornNPC < BattleState::kEnemiesPerLevel)
        SpawnNPC();
}

void ClassicNPCSpawn::SpawnNPC() {
    // Both counters rise before the tank is made, so the first enemy gets birth number 1, roster
    // entry 0 and the icon ending in "_1".
    Battle().nowNPCOnTheMap += 1;
    Battle().bornNPC += 1;
    IV_ASSERT(Battle().bornNPC <= BattleState::kEnemiesPerLevel, "more enemies born than a level has");
    const Vec3 at = currentSpawnPoint ? currentSpawnPoint->Position() : Vec3{};
    if (GameObject* tank = engine().Instantiate(prefabNPC, at)) {
        if (auto* npc = tank->GetComponent<ClassicNPCController>()) {
            // A short roster, or an entry that names no type, falls back to the basic tank rather
            // than a tank of no type, whose kill nothing would count or score.
            const size_t k = static_cast<size_t>(Battle().bornNPC - 1);
            const std::vector<EnemyType>& roster = Battle().typesNPCForThisLevel;
            npc->typeNPC = k < roster.size() ? roster[k] : EnemyType::Basic;
            npc->birthNumber = Battle().bornNPC;
        }
    }
    if (GameObject* icon = engine().Find("RightPanel_LittleTank_" + std::to_string(Battle().bornNPC)))
        engine().Destroy(*icon);
    Run().lastSpawnTime = static_cast<float>(engine().time().fixedUnscaledTime);
    if (currentSpawnPoint == spawnPoint1)
        currentSpawnPoint = spawnPoint2;
    else if (currentSpawnPoint == spawnPoint2)
        currentSpawnPoint = spawnPoint3;
    else
        currentSpawnPoint = spawnPoint1;
}

}  // namespace iv
