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

    void Start() override;
    void Update() override;
    bool CheckSpawn() const;
    void SpawnPlayer();
};

}  // namespace iv
