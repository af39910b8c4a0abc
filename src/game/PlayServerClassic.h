// PlayServerClassic: the slot of a two-player server client, which this game does not have.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class PlayServerClassic : public IronvaleOnline {};

}  // namespace iv
