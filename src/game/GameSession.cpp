/*
 * Counts kills, points and departures in a battle and hands out the one session of an engine. Of
 * makes the session on first use; StartRun and StartBattle replace whole records. CountKill and
 * AddPoints both go through PlayerIndex, so a player number other than 2 lands on player 1, and
 * neither calls the other.
 */
#include "game/GameSession.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"

namespace iv {

namespace {
int PlayerIndex(int player) { return player == 2 ? 2 : 1; }
}  // namespace

// Writes two tallies that must stay in step: the player's own row by type, and the level total for
// that type.
void BattleState::CountKill(EnemyType type, int player) {
    const int t = static_cast<int>(type);
    if (t >= 1 && t <= 4) ++killsOfPlayer[static_cast<size_t>(PlayerIndex(player))][static_cast<size_t>(t)];
    switch (type) {
        case EnemyType::Basic: ++numberOfNPCsDestroyedType1; break;
        case EnemyType::Fast: ++numberOfNPCsDestroyedType2; break;
        case EnemyType::FastBullet: ++numberOfNPCsDestroyedType3; break;
        case EnemyType::Heavy: ++numberOfNPCsDestroyedType4; break;
    }
}

void BattleState::AddPoints(RunState& run, int points, int player) {
    IV_ASSERT(points >= 0, "a kill or a pick-up never takes points away");
    playerScoreAtThisLevel += points;
    scoreOfPlayer[static_cast<size_t>(PlayerIndex(player))] += points;
    run.SessionScore(PlayerIndex(player)) += points;
}

int BattleState::KillsOf(int player, int type) const {
    if (type < 1 || type > 4) return 0;
    return killsOfPlayer[static_cast<size_t>(PlayerIndex(player))][static_cast<size_t>(type)];
}

int BattleState::KillsOf(int player) const {
    int sum = 0;
    for (int type = 1; type <= 4; ++type) sum += KillsOf(player, type);
    return sum;
}

// The loop stops at 2 because playerOut holds players 1 and 2 at those indices.
bool BattleState::AllPlayersOut() const {
    for (int p = 1; p <= numberOfPlayers && p <= 2; ++p)
        if (!playerOut[static_cast<size_t>(p)]) return false;
    return true;
}

// With 20 born and one left this returns true; with 19 born and none left it returns false, as one
// is still to come.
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
