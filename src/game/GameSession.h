// GameSession: the game state of one run of battles, owned by the engine so that every run (a
// process, a test, a benchmark) starts from the same values without resets by hand.
//
// The state falls into two records by lifetime. RunState carries over from level to level and
// from the battle to the tally; BattleState is what every battle starts afresh. StartRun() and
// StartBattle() are the only places that reset them. The field names are the game's own, so a
// rule reads `Run().playerLife` or `Battle().gameWin` wherever it is used.
//
// Kills, points and the end of the enemy wave all pass through BattleState: a kill is counted
// with CountKill, the kill or the pick-up adds its points with AddPoints (a score label only
// shows them), and EnemyLeftTheField tells the enemy that just went whether the level is won.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/EnemyTypes.h"
#include "platform/core/EngineSystem.h"

namespace iv {

class Engine;

// Fields that outlive a battle: they carry the run from level to level.
struct RunState {
    int currentLevelNumber = 1;  // 1 upwards; 0 builds as 1
    int currentStage = 1;        // 1 ... 6, from currentLevelNumber
    int playerLife = 2;          // reserve tanks, not counting the one on the field
    int playerClass = 1;         // 1 ... 5
    int playerSessionScore = 0;  // points since the run of levels began
    int constructedLevel = 0;    // user level to play instead of the built-in map; 0 = none
    bool pause = false;
    bool clickOnLiveBonus = false;
    int clickOnLiveBonusPlayer = 1;  // whose button asked for that life (a battle of two)
    bool player1PantoneEnable = false;
    bool coinShow = false;    // a win opened the next level: the tally awards a coin
    float lastSpawnTime = 0;  // unscaled fixed-step clock at the last enemy spawn
    // Players of the run's battles: 1, or 2 on one screen. The second player's tank carries its
    // own reserve, class, pantone and run score; player 1's are the fields above.
    int players = 1;
    int player2Life = 2;
    int player2Class = 1;
    int player2SessionScore = 0;
    bool player2PantoneEnable = false;
    // A battle against a friend over the play server: both games run it in lockstep, so nothing
    // may happen on one alone (no ads; the players' names stand where 1P and 2P would).
    bool online = false;
    std::array<std::string, 2> playerNicks;  // players 1 and 2, in an online battle
    // A battle of one recorded for the play server's rating: the server plays it again from its
    // recording in a fresh game, which has no ad history, so nothing of the ad network may change
    // it (no interstitial on the way, a consumable without its video) and no tester's console.
    bool rated = false;
    bool AdFree() const { return online || rated; }
    // Online, what this game's own buttons asked for (the pause or continue button, the exit):
    // it goes out with this side's next buttons, and both games act on it on the same frame.
    bool onlinePauseAsked = false;
    bool onlineLeaveAsked = false;
    // Online, what the frame being run brings from either side beyond its keys: the app of one
    // player went away (the battle pauses), a player left the level (both go to the tally).
    bool onlineAway = false;
    bool onlineLeave = false;
    // How the tally heads a player's column: the nick online, else "1P" or "2P".
    std::string PlayerLabel(int player) const {
        const std::string& nick = playerNicks[player == 2 ? 1 : 0];
        if (online && !nick.empty()) return nick;
        return player == 2 ? "2P" : "1P";
    }

    // The fields of player 1 or 2 (any other number reads player 1's).
    int& Life(int player) { return player == 2 ? player2Life : playerLife; }
    int Life(int player) const { return player == 2 ? player2Life : playerLife; }
    int& Class(int player) { return player == 2 ? player2Class : playerClass; }
    int Class(int player) const { return player == 2 ? player2Class : playerClass; }
    int& SessionScore(int player) { return player == 2 ? player2SessionScore : playerSessionScore; }
    int SessionScore(int player) const { return player == 2 ? player2SessionScore : playerSessionScore; }
    bool& Pantone(int player) { return player == 2 ? player2PantoneEnable : player1PantoneEnable; }
    // The best run score of the players (the one a new best is measured by).
    int BestSessionScore() const {
        return players == 2 ? std::max(playerSessionScore, player2SessionScore) : playerSessionScore;
    }
    // Every player's run score back to 0 (the menu, a retry, after the new-best display).
    void ResetSessionScores() { playerSessionScore = player2SessionScore = 0; }
};

// Fields that every battle starts afresh.
struct BattleState {
    static constexpr int kEnemiesPerLevel = 20;

    int playerScoreAtThisLevel = 0;
    int numberOfNPCsDestroyedType1 = 0;
    int numberOfNPCsDestroyedType2 = 0;
    int numberOfNPCsDestroyedType3 = 0;
    int numberOfNPCsDestroyedType4 = 0;
    int numberOfPlayers = 1;
    // Each player's points and kills by type 1 ... 4 at this level (index 1 and 2; the totals
    // above are the level's, both players' together).
    std::array<int, 3> scoreOfPlayer{};
    std::array<std::array<int, 5>, 3> killsOfPlayer{};
    // A player whose last tank fell: they wait while the other plays on (index 1 and 2).
    std::array<bool, 3> playerOut{};
    bool gameOver = false;
    bool gameWin = false;
    bool timerBonusEnable = false;
    bool shovelBonusEnable = false;
    // The enemy wave.
    std::vector<EnemyType> typesNPCForThisLevel;  // in order of birth
    int nowNPCOnTheMap = 0;                       // enemies alive on the field
    int bornNPC = 0;                              // enemies spawned so far, 0 ... 20
    float spawnInterval = 0;                      // least seconds between two spawns

    // Player 1's or 2's kill of an enemy of this type.
    void CountKill(EnemyType type, int player = 1);
    // Points a player earned, added to the level, to the player's level score and run score.
    void AddPoints(RunState& run, int points, int player = 1);
    // An enemy is gone from the field (killed or bombed); true when it was the last of the
    // wave, which wins the level.
    bool EnemyLeftTheField();
    // Kills by type 1 ... 4.
    int KillsOfType(int type) const;
    // One player's kills by type 1 ... 4, and all of them.
    int KillsOf(int player, int type) const;
    int KillsOf(int player) const;
    // Every player of the battle has lost their last tank.
    bool AllPlayersOut() const;
};

class GameSession : public EngineSystem {
public:
    RunState run;
    BattleState battle;

    // The session of this engine, made on first use.
    static GameSession& Of(Engine& engine);

    // A new run: every field back to its start value.
    void StartRun();
    // A new battle: the battle's record back to its start value; the run carries on.
    void StartBattle();
};

}  // namespace iv
