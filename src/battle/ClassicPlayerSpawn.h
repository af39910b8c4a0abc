// ClassicPlayerSpawn: keeps one player tank on the field while reserve lives remain.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class ClassicPlayerSpawn : public IronvaleOnline {};

}  // namespace iv
