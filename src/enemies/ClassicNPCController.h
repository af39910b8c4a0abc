// ClassicNPCController: an enemy tank from its birth to its destruction: set-up by type, spawn
// phase, grid movement and tactics, animator value, and removal with explosion and score label.
#pragma once

#include <string>

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicNPCController : public IronvaleOnline {
public:
    bool spawnAnimationEnabled = true;
    bool spawnState = true;
    bool wallOnTheWay = false;
    bool playerOrNPCOnTheWay = false;
    bool theNPCStopped = false;
    bool pantoneEnable = false;
    int birthNumber = 0;
    int classNPC = 1;
    int correctiveValueForAnimation = 0;
    int health = 1;
    int blink = 0;
    float moveSpeed = 3.8f;
    float bulletSpeed = 17;
    std::string typeNPC;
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
    int colorOfNPCArmor = 0;
    int possibleMoveUp = 1;
    int possibleMoveDown = 1;
    int possibleMoveLeft = 1;
    int possibleMoveRight = 1;
    float lastChangeDirectionTime = 0;
    float lengthOfTacticalCycle = 0;
    std::string lastMoveVector;
    Vec2 curentVector;
    ObjectRef currentTarget;
    std::string scoreLabel;

    // Removes the tank; a bomb kill gives no points.
    void DestroyObject(bool isItBomb);
    void PantoneEnable();
    void UpdateAnimation();
};

}  // namespace iv
