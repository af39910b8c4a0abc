// JoystickLocation: the settings screen's preview of the on-screen joystick: the battle's own
// joystick of the chosen type (the same template, so the same pictures, places, size and
// opacity), live, so a press lights what it holds as it will in the battle.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class Joystick;

class JoystickLocation : public IronvaleOnline {
public:
    // The battle's joystick templates for the types 1, 2 and 3 (scene data).
    std::string joystick1;
    std::string joystick2;
    std::string joystick3;
    // The preview's stick or pad and its fire button, once LoadJoystick has made them.
    ObjectRef objJoystickLocationBG;
    ObjectRef objJoystickLocationFireButton;
    ComponentRef<Joystick> previewJoystick;

    // Bound to a control of the settings screen: shows the joystick of the chosen type (again
    // from the template when called once more), sized and coloured by the settings as in battle.
    void LoadJoystick();
};

}  // namespace iv
