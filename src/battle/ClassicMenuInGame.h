// ClassicMenuInGame: the battle's pause menu; holds the on-screen joystick it hides and shows.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicMenuInGame : public IronvaleOnline {
public:
    ObjectRef activeJoystick;
};

}  // namespace iv
