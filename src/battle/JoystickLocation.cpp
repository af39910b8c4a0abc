#include "battle/JoystickLocation.h"

#include "battle/Joystick.h"
#include "game/UserProfileModule.h"
#include "platform/render/SpriteRenderer.h"

namespace iv {

void JoystickLocation::LoadJoystick() {
    const int type = sUserProfile ? sUserProfile->settingJoystickType : Joystick::kDefaultType;
    const float s = sUserProfile ? sUserProfile->settingJoystickSize : Joystick::kDefaultSize;
    const float a =
        static_cast<float>(sUserProfile ? sUserProfile->settingJoystickAppearance : Joystick::kDefaultAppearance) /
        100.0f;
    if (objJoystickLocationBG) srJoystickLocationBG = objJoystickLocationBG->GetComponent<SpriteRenderer>();
    if (objJoystickLocationFireButton)
        srJoystickLocationFireButton = objJoystickLocationFireButton->GetComponent<SpriteRenderer>();
    // Type 1 keeps the pictures the scene gives the preview.
    if (type == 3 || type == 2) {
        if (srJoystickLocationBG) srJoystickLocationBG->sprite = type == 3 ? spriteJoystickBG3 : spriteJoystickBG2;
        if (srJoystickLocationFireButton)
            srJoystickLocationFireButton->sprite = type == 3 ? spriteJoystickFireButton3 : spriteJoystickFireButton2;
    }
    for (const ObjectRef* preview : {&objJoystickLocationBG, &objJoystickLocationFireButton}) {
        if (!*preview) continue;
        const Vec3 p = (*preview)->LocalPosition();
        (*preview)->SetLocalPosition({p.x * s, p.y * s, 0});
        (*preview)->SetLocalScale({s, s});  // the preview shows the size as well as the place
    }
    if (srJoystickLocationBG) srJoystickLocationBG->color.a = a;
    if (srJoystickLocationFireButton) srJoystickLocationFireButton->color.a = a;
}

}  // namespace iv
