/*
 * Swaps the previewed joystick for a fresh one made from the chosen type's template and publishes
 * its parts.
 */
#include "battle/JoystickLocation.h"

#include "battle/Joystick.h"
#include "game/UserProfileModule.h"
#include "platform/ui/UIRawImage.h"

namespace iv {

void JoystickLocation::LoadJoystick() {
    const int type = sUserProfile ? sUserProfile->settingJoystickType : Joystick::kDefaultType;
    // Any type other than 1 or 3 takes joystick2, so an odd setting such as 7 still picks a
    // template.
    const std::string& chosen = type == 1 ? joystick1 : type == 3 ? joystick3 : joystick2;
    if (GameObject* old = previewJoystick ? &previewJoystick->gameObject() : nullptr) engine().Destroy(*old);
    // Cleared before the early returns: an empty template name, or a template with no Joystick,
    // leaves all three null instead of referring to the destroyed preview.
    previewJoystick = nullptr;
    objJoystickLocationBG = nullptr;
    objJoystickLocationFireButton = nullptr;
    if (chosen.empty()) return;
    GameObject* made = engine().Instantiate(chosen, gameObject());
    Joystick* joystick = made ? made->GetComponent<Joystick>() : nullptr;
    if (!joystick) return;
    previewJoystick = joystick;
    objJoystickLocationBG = joystick->joystickBackground;
    objJoystickLocationFireButton = joystick->joystickButton;
    // The floating stick shows itself only under a thumb; the preview shows where it rests.
    if (type == 1)
        for (const ComponentRef<UIRawImage>* image :
             {&joystick->joystickBackgroundImage, &joystick->joystickKnobImage, &joystick->joystickButtonImage})
            if (*image) (*image)->SetEnabled(true);
}

}  // namespace iv
