// ClassicPlayerSpawn: keeps one player tank on the field while reserve lives remain; the first
// tank of a battle is free, and nothing is spawned once the eagle is gone.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class UIText;

class ClassicPlayerSpawn : public IronvaleOnline {
public:
    bool firstSpawnAfterStart = true;
    ComponentRef<UIText> player1LivesCounterText;
    std::string player1Prefab;  // template of the player's tank
    ObjectRef spawnPoint1Prefab;
    // The second player's, in a battle of two: the tank (its own colours), its spawn point on
    // the other side of the eagle and its lives counter.
    bool firstSpawnAfterStart2 = true;
    ComponentRef<UIText> player2LivesCounterText;
    std::string player2Prefab;
    ObjectRef spawnPoint2Prefab;

    void Start() override;
    void Update() override;
    bool CheckSpawn() const;
    void SpawnPlayer();
    // The same for player 1 or 2.
    bool CheckSpawn(int player) const;
    void SpawnPlayer(int player);
};

}  // namespace iv
