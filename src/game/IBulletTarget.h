// IBulletTarget: a thing with hit rules of its own (the player's tank, an enemy tank). A bullet
// that strikes it hands over what the rules need and leaves the rest to the target, so the
// bullet knows no tank's code.
#pragma once

#include <string>

#include "game/GameTypes.h"

namespace iv {

// What a bullet tells the thing it struck.
struct BulletHit {
    Shooter shooter = Shooter::None;
    int bulletClass = 1;  // the firing tank's class
    Directions flight = Directions::Up;
    int player = 0;  // the firing player, 1 or 2; 0 for an enemy's bullet
};

class IBulletTarget {
public:
    // A bullet's first contact with this target, delivered after the physics step.
    virtual void OnBulletHit(const BulletHit& hit) = 0;

protected:
    ~IBulletTarget() = default;
};

}  // namespace iv
