// ClassicColisionDetector: a barrier sensor on one side of a tank: is a tank or a wall in front?
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class Collider2D;

class ClassicColisionDetector : public Component {
public:
    bool playerOrNPCOnTheWay = false;  // another tank is in the detector
    bool wallOnTheWay = false;         // some other obstacle is in it (water does not count)
    // A player's tank is in it (it counts as a wall above too): in a battle of two the players'
    // tanks stop in front of each other as they do in front of enemies.
    bool playerTankOnTheWay = false;

    void OnTriggerEnter2D(Collider2D& other) override;
    // The flags clear once nothing solid overlaps the detector any more.
    void Update() override;
};

}  // namespace iv
