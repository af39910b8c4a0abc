// ClassicBullet: a bullet in flight and its hit rules.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicBullet : public IronvaleOnline {
public:
    // Explodes and removes the bullet.
    void DestroyObject();
};

}  // namespace iv
