// ClassicNPCFire: an enemy tank's fire.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassicNPCFire : public Component {};

}  // namespace iv
