// Classic2PlayersGame: the place of a two-player game in the two-player scene; there is no such
// game in this version.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class Classic2PlayersGame : public IronvaleOnline {};

}  // namespace iv
