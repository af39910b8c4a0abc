// ClassicPlayerMove: drives the player's tank on the grid: input to velocity, snapping at turns,
// sliding on ice, stopping in front of tanks, animator value and engine sound, destruction.
#pragma once

#include "game/IBulletTarget.h"
#include "game/IronvaleOnline.h"
#include "platform/core/Vec.h"

namespace iv {

class InputManager;

class ClassicPlayerMove : public IronvaleOnline, public IBulletTarget {
public:
    // How long the other player's bullet holds a tank: it neither moves nor fires meanwhile.
    static constexpr double kStunSeconds = 3.0;

    int player = 1;  // whose tank: 1, or 2 in a two-player battle (set by the spawner)
    int health = 1;
    float moveSpeed = 5.7f;               // units per second
    float bulletSpeed = 17;               // units per second, given to the tank's bullets
    int correctiveValueForAnimation = 0;  // 0 standing, 4 moving
    bool spawnState = false;              // the first second: no movement, fire or damage
    float startTimeOfSlip = 0;            // seconds of real time: when the controls were last read
    bool playerOnTheIce = false;
    bool pantoneEnable = false;
    bool playerTimerBonusEnable = false;
    bool stunned = false;  // struck by the other player's bullet (kStunSeconds)
    int keyLastState = 0;  // direction inputs held at the last reading
    Directions currentDirection = Directions::Up;
    Directions previousDirection = Directions::Up;
    Vec2 curentVector;
    ObjectRef pantonedObject;
    std::string bigExplosion;  // template
    ObjectRef barrierDetectorUp;
    ObjectRef barrierDetectorDown;
    ObjectRef barrierDetectorLeft;
    ObjectRef barrierDetectorRight;
    ComponentRef<InputManager> inputManager;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Before each physics step: the tank's own motion stops at the edge of the field.
    void FixedUpdate() override;

    // Writes the animator value of the tank's class and direction.
    void UpdateAnimation();
    void PantoneEnable();
    void TimerBonusHoldModeEnable();
    void TimerBonusHoldModeDsable() { playerTimerBonusEnable = false; }
    // The other player's bullet: the tank stands, blinking, for kStunSeconds; a new hit restarts it.
    void Stun();
    void StunEnd();
    // The spawn second is over: the tank moves, and others can push it again.
    void SpawnAnimationDisable();
    void CheckGround();
    void DestroyObject();
    // The player hit rules: spawn second and shield, vibration, pantone, then armour or the kill.
    void OnBulletHit(const BulletHit& hit) override;

    // The field position of a tank put back on the grid: each coordinate to the nearest whole
    // number, halves to the even neighbour.
    static Vec3 GridPosition(Vec3 position);
    // The tank of player 1 or 2 on the field, or null.
    static GameObject* TankOf(const Engine& engine, int player);
    static ClassicPlayerMove* MoveOf(const Engine& engine, int player);

private:
    void MovePlayer();
    void SnapPos();
    bool Free(const ObjectRef& detector) const;
};

}  // namespace iv
