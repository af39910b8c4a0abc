// Classic2PlayersMenu: the behaviour of the two-player menu scene; online play is absent, so it
// has nothing to do beyond standing for the scene.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class Classic2PlayersMenu : public IronvaleOnline {};

}  // namespace iv
