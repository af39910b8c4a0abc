// ClassicBullet: the bullet of every tank: flies straight and, on its first contact, applies
// the effect of what it struck, leaves a small explosion and disappears.
#pragma once

#include <string>

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicBullet : public IronvaleOnline {
public:
    std::string shooter;          // "Player" or "NPC"
    float bulletVelocity = 17;    // units per second
    int bulletClass = 1;          // the firing tank's class
    bool firstScriptRun = true;
    Directions shootDirection = Directions::Up;
    std::string bulletExplosion;  // template

    // Explodes and removes the bullet.
    void DestroyObject();
};

}  // namespace iv
