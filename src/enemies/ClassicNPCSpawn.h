// ClassicNPCSpawn: brings the twenty enemies of the level onto the field, one at a time, at three
// spawn points in turn, no faster than the level's interval and never more than the stage allows.
#pragma once

#include <string>
#include <vector>

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicNPCSpawn : public IronvaleOnline {
public:
    static constexpr int kEnemiesPerLevel = 20;

    // ---- Shared across the run ---------------------------------------------------------------
    // Enemy types of the level in order of birth ("1" ... "4"), from the level text.
    static inline std::vector<std::string> typesNPCForThisLevel;
    // Unscaled fixed-step clock at the last spawn, or what a kill set it to. Carries over levels.
    static inline float lastSpawnTime = 0;
    static inline int nowNPCOnTheMap = 0;  // enemies alive on the field
    static inline int bornNPC = 0;         // enemies spawned so far in this level, 0 ... 20
    // Least time between two spawns; also the base of the enemies' tactical cycle.
    static inline float spawnInterval = 0;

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

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetMaxRealtimeNPCOnThisLevel();
    void CalculateSpawnInterval();
    void SpawnNPC();

    bool setUpDone = false;
};

}  // namespace iv
