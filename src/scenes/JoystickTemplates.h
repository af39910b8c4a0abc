// The three on-screen joystick templates ("Joystick1" floating stick, "Joystick2" pad,
// "Joystick3" fixed stick), each a canvas over the whole screen: left half stick or pad, right
// half fire.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kJoystickTemplates[] = {"Joystick1", "Joystick2", "Joystick3"};
// A battle of two: both players' joysticks of that type ("Player1Joystick" over the left half,
// "Player2Joystick" over the right), on one canvas.
inline constexpr const char* kTwoJoystickTemplates[] = {"TwoJoysticks1", "TwoJoysticks2", "TwoJoysticks3"};

// Canvas pixels of the resting layout at size 1, measured from each half's centre. Each size
// setting (0.75, 1, 1.25) gives whole pixels, and the art is drawn at every one of them.
inline constexpr float kStickBaseSize = 112;
inline constexpr float kStickKnobSize = 52;
inline constexpr float kPadSize = 120;       // the pad's cross: three by three squares of 40
inline constexpr float kPadButtonSize = 40;  // an arm
inline constexpr float kPadButtonReach = 40;
inline constexpr float kFireButtonSize = 84;

void RegisterJoystickTemplates(Engine& engine);

}  // namespace iv::scenes
