#include "game/GameSession.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"

namespace iv {

void BattleState::CountKill(EnemyType type) {
    switch (type) {
        case EnemyType::Basic: ++numberOfNPCsDestroyedType1; break;
        case EnemyType::Fast: ++numberOfNPCsDestroyedType2; break;
        case EnemyType::FastBullet: ++numberOfNPCsDestroyedType3; break;
        case EnemyType::Heavy: ++numberOfNPCsDestroyedType4; break;
    }
}

void BattleState::AddPoints(RunState& run, int points) {
    IV_ASSERT(points >= 0, "a kill or a pick-up never takes points away");
    playerScoreAtThisLevel += points;
    run.playerSessionScore += points;
}

bool BattleState::EnemyLeftTheField() {
    nowNPCOnTheMap -= 1;
    IV_ASSERT(nowNPCOnTheMap >= 0, "no more enemies leave the field than came onto it");
    return bornNPC == kEnemiesPerLevel && nowNPCOnTheMap == 0;
}

int BattleState::KillsOfType(int type) const {
    switch (type) {
        case 1: return numberOfNPCsDestroyedType1;
        case 2: return numberOfNPCsDestroyedType2;
        case 3: return numberOfNPCsDestroyedType3;
        case 4: return numberOfNPCsDestroyedType4;
        default: return 0;
    }
}

GameSession& GameSession::Of(Engine& engine) {
    if (auto* session = engine.GetSystem<GameSession>()) return *session;
    return engine.AddSystem(std::make_unique<GameSession>());
}

void GameSession::StartRun() {
    run = RunState{};
    battle = BattleState{};
}

void GameSession::StartBattle() { battle = BattleState{}; }

}  // namespace iv
