// ClassicNPCController: an enemy tank from its birth to its destruction: set-up by type, spawn
// phase, grid movement and tactics, animator value, and removal with explosion and score label.
#pragma once

#include <optional>
#include <string>

#include "game/EnemyTypes.h"
#include "game/IBulletTarget.h"
#include "game/IEnemyTank.h"
#include "game/IronvaleOnline.h"
#include "game/Layers.h"

namespace iv {

class ClassicColisionDetector;

class ClassicNPCController : public IronvaleOnline, public IBulletTarget, public IEnemyTank {
public:
    static constexpr float kSpawnPhaseSeconds = 1.2f;
    static constexpr int kStallFrames = 60;
    // Seconds a tank may stand behind other tanks without getting a whole unit further before
    // it gives way: it turns back, whatever its turn weights say, and roams for a while (see
    // CheckPlayerNPCBarrier).
    static constexpr float kJamSeconds = 10;

    bool spawnAnimationEnabled = true;  // the 1.2 s spawn phase
    bool spawnState = true;             // until the spawn place was clear and the tank joined "NPC"
    bool wallOnTheWay = false;          // forward detector's flags, copied each frame
    bool playerOrNPCOnTheWay = false;
    bool theNPCStopped = false;  // frozen by the timer bonus
    bool pantoneEnable = false;
    int birthNumber = 0;  // 1-based order of birth, set by the spawner
    int classNPC = 1;     // fire class; also the class of the tank's bullets
    int correctiveValueForAnimation = 0;
    int health = 1;
    int blink = 0;  // 100 while the tank carries a bonus
    float moveSpeed = 3.8f;
    float bulletSpeed = 17;
    EnemyType typeNPC = EnemyType::Basic;  // set by the spawner
    Directions currentDirection = Directions::Down;
    Directions previousDirection = Directions::Down;
    ObjectRef pantonedObject;
    ObjectRef barrierDetectorUp;
    ObjectRef barrierDetectorDown;
    ObjectRef barrierDetectorLeft;
    ObjectRef barrierDetectorRight;
    std::string bigExplosion;  // templates
    std::string scoreLabel100;
    std::string scoreLabel200;
    std::string scoreLabel300;
    std::string scoreLabel400;
    int colorOfNPCArmor = 0;  // 1000 for the heavy tank: its health shows as the armour colour
    int possibleMoveUp = 1;   // turn weights: 1 always, 10 one time in nine
    int possibleMoveDown = 1;
    int possibleMoveLeft = 1;
    int possibleMoveRight = 1;
    float lastChangeDirectionTime = 0;         // unscaled fixed-step clock
    float lengthOfTacticalCycle = 0;           // seconds of level time
    std::optional<Directions> lastMoveVector;  // the last accepted move; none before the first
    Vec2 curentVector;
    ObjectRef currentTarget;
    std::string scoreLabel;  // template of this tank's type

    // Removes the tank; a bomb kill gives no points and no sound. Safe to call twice in a frame:
    // only the first call counts.
    void DestroyObject(bool isItBomb) override;
    void SetFireEnabled(bool enabled) override;
    // The enemy hit rules: shield, pantone, the carrier's bonus, armour, then the kill.
    void OnBulletHit(const BulletHit& hit) override;
    void PantoneEnable();
    // Writes "intTankState": armour by health, blink, type and the idle or moving direction.
    void UpdateAnimation();
    // The value UpdateAnimation writes.
    int AnimationValue() const;

    void Awake() override;
    void Start() override;  // the creation steps: the spawner has set the type and birth number
    void Update() override;

private:
    void SetupNPC();
    void SpawnAnimationDisable();
    bool SpawnIsAviable();
    void MoveNPC();
    void CheckPlayerNPCBarrier();
    void DefineTarget();
    void MoveToPlayer();
    void MoveToGerb();
    void MoveToTarget();
    void CheckTileReach();
    void ChangeDirection();
    void RotateClockwise();
    void RotateAnticlockwise();
    void InvertDirection();
    void ContinueMove();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void Move(int weight, Vec2 vector, Directions direction);
    void SnapPos();
    void SetVelocity(Vec2 v);
    void SetLayer(Layer layer);
    ClassicColisionDetector* Detector(Directions side) const;
    bool WallAt(Directions side) const;
    bool AtGridPoint() const;
    int Draw(int a, int b);

    void GiveWay();

    Vec3 lastMovedAt;  // where the body last moved, for the stall guard
    int stalledFrames = 0;
    Vec3 jamFrom;          // where the tank stood when it last got a whole unit further
    float jamSeconds = 0;  // game seconds spent behind another tank since then
};

}  // namespace iv
