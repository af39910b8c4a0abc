// The battle scene "3_Game": camera, field border, eagle, spawn points, the controller object,
// the map builder and the side panels.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kBattleScene = "3_Game";
inline constexpr const char* kLockstepNotice = "LockstepNotice";  // an online battle's notices

// The tall screen (540 x 960): the field and its border fill the width at the top (19 pixels a
// unit: the border's 28 units are 532 pixels, the field's 26 are 494), the HUD strip lies under
// it, the consumables under that, and the pad and fire button at the foot. Canvas pixels from
// the screen's centre, y up.
inline constexpr float kTallPixelsPerUnit = 19;
inline constexpr float kTallFieldCentreY = 210;  // the field's centre, 270 pixels from the top
inline constexpr float kTallCameraY = -13 - (480 - 270) / kTallPixelsPerUnit;
inline constexpr float kTallHudY = -108;           // the HUD strip, 540 ... 636 from the top
inline constexpr float kTallConsumablesY = -210;   // the consumables' row, 650 ... 730
inline constexpr float kTallControlsHeight = 230;  // the pad's and fire's band at the foot

void RegisterBattleScene(Engine& engine);
// The 35 built-in map texts at positions 1 ... 35 (position 0 empty); a missing file is reported
// and stays empty.
const std::vector<std::string>& BuiltInLevelTexts();

}  // namespace iv::scenes
