// ClassicPlayerMove: drives the player's tank on the grid.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicPlayerMove : public IronvaleOnline {
public:
    int correctiveValueForAnimation = 0;  // 0 standing, 4 moving
    Directions currentDirection = Directions::Up;

    // Writes the animator value of the tank's class and direction.
    void UpdateAnimation();
};

}  // namespace iv
