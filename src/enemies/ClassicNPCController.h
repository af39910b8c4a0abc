// ClassicNPCController: an enemy tank's behaviour and hit rules.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicNPCController : public IronvaleOnline {
public:
    // Removes the tank; a bomb kill gives no points.
    void DestroyObject(bool isItBomb);
};

}  // namespace iv
