/*
 * Checks every frame whether the player's tank is missing and replaces it, so a destroyed tank
 * need not report its loss; the life is charged here, at the spawn.
 */
#include "battle/ClassicPlayerSpawn.h"

#include "battle/ClassicGame.h"
#include "platform/ui/UIText.h"

namespace iv {

void ClassicPlayerSpawn::Start() { firstSpawnAfterStart = true; }

void ClassicPlayerSpawn::Update() {
    if (CheckSpawn()) SpawnPlayer();
}

bool ClassicPlayerSpawn::CheckSpawn() const {
    return !engine().FindWithTag("Player") && engine().FindWithTag("Gerb") &&
           (Run().playerLife > 0 || firstSpawnAfterStart);
}

void ClassicPlayerSpawn::SpawnPlayer() {
    const Vec3 at = spawnPoint1Prefab ? spawnPoint1Prefab->Position() : Vec3{};
    GameObject* tank = engine().Instantiate(player1Prefab, at);
    // A failed spawn costs no life and leaves the first tank free; the next frame tries again.
    if (!tank) return;
    tank->name = "Player1";
    if (firstSpawnAfterStart)
        firstSpawnAfterStart = false;
    else
        --Run().playerLife;
    if (player1LivesCounterText) player1LivesCounterText->text = std::to_string(Run().playerLife);
}

}  // namespace iv
