// JoystickLocation: the settings screen's preview of the on-screen joystick's look and size.
#pragma once

#include "game/IronvaleOnline.h"
#include "platform/render/Sprite.h"

namespace iv {

class SpriteRenderer;

class JoystickLocation : public IronvaleOnline {
public:
    ComponentRef<SpriteRenderer> srJoystickLocationBG;
    ComponentRef<SpriteRenderer> srJoystickLocationFireButton;
    SpritePtr spriteJoystickBG2;
    SpritePtr spriteJoystickBG3;
    SpritePtr spriteJoystickFireButton2;
    SpritePtr spriteJoystickFireButton3;
    ObjectRef objJoystickLocationBG;
    ObjectRef objJoystickLocationFireButton;

    // Bound to a control of the settings screen: shows the chosen type, size and opacity.
    void LoadJoystick();
};

}  // namespace iv
