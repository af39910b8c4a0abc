// ClassicNPCSpawn: brings the twenty enemies of the level onto the field, one at a time, at three
// spawn points in turn, no faster than the level's interval and never more than the stage allows.
#pragma once

#include <string>
#include <vector>

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicNPCSpawn : public IronvaleOnline {
public:
    // The wave's counters, roster and spawn clock are in the game state (Battle(), Run()).

    // ---- Scene data --------------------------------------------------------------------------
    int maxRealtimeNPCOnThisLevel = 0;
    std::string prefabNPC;  // enemy tank template
    ObjectRef spawnPoint1;
    ObjectRef spawnPoint2;
    ObjectRef spawnPoint3;
    ObjectRef currentSpawnPoint;

    // The spawn interval of a level for a number of players, in seconds (not clamped: negative
    // from level 48 on, which means "as soon as the count allows").
    static float SpawnIntervalFor(int levelNumber, int players);
    // Most enemies alive at once in a stage for a number of players.
    static int MaxRealtimeNPCFor(int stage, int players);
    // The kill adjustment: a player's kill lets the next enemy come 1.5 s sooner.
    static void MoveSpawnClockForKill(Engine& engine);

    void OnEnable() override;
    void Update() override;

private:
    void SetMaxRealtimeNPCOnThisLevel();
    void CalculateSpawnInterval();
    void SpawnNPC();

    bool setUpDone = false;
};

}  // namespace iv
