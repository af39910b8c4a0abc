// ClassicColisionDetector: a barrier sensor on one side of a tank: is a tank or a wall in front?
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassicColisionDetector : public Component {
public:
    bool playerOrNPCOnTheWay = false;  // another tank is in the detector
    bool wallOnTheWay = false;         // some other obstacle is in it (water does not count)
};

}  // namespace iv
