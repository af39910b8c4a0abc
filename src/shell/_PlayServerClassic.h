// _PlayServerClassic: the slot of a two-player server client, which this game does not have.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class _PlayServerClassic : public IronvaleOnline {};

}  // namespace iv
