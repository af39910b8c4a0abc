// The three on-screen joystick templates ("Joystick1" floating stick, "Joystick2" pad,
// "Joystick3" fixed stick), each a canvas over the whole screen: left half stick or pad, right
// half fire.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kJoystickTemplates[] = {"Joystick1", "Joystick2", "Joystick3"};

// Canvas pixels of the resting layout, measured from each half's centre.
inline constexpr float kStickBaseSize = 112;
inline constexpr float kStickKnobSize = 52;
inline constexpr float kPadButtonSize = 44;
inline constexpr float kPadButtonReach = 44;
inline constexpr float kFireButtonSize = 84;

void RegisterJoystickTemplates(Engine& engine);

}  // namespace iv::scenes
