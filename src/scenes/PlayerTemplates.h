// The templates of the player's side: the tank "Player1", its four bullets (which the enemies'
// fire uses too) and the layer lookup they share.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kPlayerTankTemplate = "Player1";
// Bullet templates by flight direction.
inline constexpr const char* kBulletUp = "Bullet_Up";
inline constexpr const char* kBulletDown = "Bullet_Down";
inline constexpr const char* kBulletLeft = "Bullet_Left";
inline constexpr const char* kBulletRight = "Bullet_Right";

// Sizes in world units: a tank just under two cells so it passes a two-cell gap once snapped; its
// detectors are thin strips just outside each side, deep enough that a tank in front is sensed
// before the bodies touch at full speed.
inline constexpr float kTankSize = 1.9f;
inline constexpr float kDetectorDepth = 0.3f;
inline constexpr float kDetectorWidth = 1.8f;
inline constexpr float kBulletSize = 0.3f;

void RegisterPlayerTemplates(Engine& engine);

}  // namespace iv::scenes
