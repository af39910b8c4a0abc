/*
 * Checks every frame whether a player's tank is missing and puts a new one on its spawn point.
 * CheckSpawn decides and SpawnPlayer creates the tank, takes the life and refreshes the counter. A
 * battle of two runs this for each player separately.
 */
#include "battle/ClassicPlayerSpawn.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "platform/ui/UIText.h"

namespace iv {

void ClassicPlayerSpawn::Start() { firstSpawnAfterStart = firstSpawnAfterStart2 = true; }

void ClassicPlayerSpawn::Update() {
    if (Battle().numberOfPlayers != 2) {
        if (CheckSpawn()) SpawnPlayer();
        return;
    }
    for (int player = 1; player <= 2; ++player)
        if (CheckSpawn(player)) SpawnPlayer(player);
}

bool ClassicPlayerSpawn::CheckSpawn() const {
    // Here any object tagged "Player" holds back the spawn; the overload below looks for the given
    // player's own tank.
    return !engine().FindWithTag("Player") && engine().FindWithTag("Gerb") &&
           (Run().playerLife > 0 || firstSpawnAfterStart);
}

bool ClassicPlayerSpawn::CheckSpawn(int player) const {
    if (player != 2) player = 1;
    const bool first = player == 2 ? firstSpawnAfterStart2 : firstSpawnAfterStart;
    return !ClassicPlayerMove::TankOf(engine(), player) && engine().FindWithTag("Gerb") &&
           (Run().Life(player) > 0 || first);
}

void ClassicPlayerSpawn::SpawnPlayer() { SpawnPlayer(1); }

void ClassicPlayerSpawn::SpawnPlayer(int player) {
    // Any number other than 2 is treated as player 1.
    if (player != 2) player = 1;
    const ObjectRef& point = player == 2 ? spawnPoint2Prefab : spawnPoint1Prefab;
    const Vec3 at = point ? point->Position() : Vec3{};
    GameObject* tank = engine().Instantiate(player == 2 && !player2Prefab.empty() ? player2Prefab : player1Prefab, at);
    // Leaving here costs no life and keeps the free first tank, so the next Update tries again.
    if (!tank) return;
    tank->name = player == 2 ? "Player2" : "Player1";
    // The tank's Start picks its class speed and pantone by this number, so it must be set before
    // that runs.
    if (auto* move = tank->GetComponent<ClassicPlayerMove>()) move->player = player;
    bool& first = player == 2 ? firstSpawnAfterStart2 : firstSpawnAfterStart;
    // With 2 lives the first tank leaves 2, the next 1, the third 0, and then CheckSpawn refuses.
    if (first)
        first = false;
    else
        --Run().Life(player);
    // A tank back on the field (a continue, a life) brings its player back into the battle.
    Battle().playerOut[static_cast<size_t>(player)] = false;
    const ComponentRef<UIText>& counter = player == 2 ? player2LivesCounterText : player1LivesCounterText;
    if (counter) counter->text = std::to_string(Run().Life(player));
}

}  // namespace iv
