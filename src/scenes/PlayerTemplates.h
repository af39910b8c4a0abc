// The templates of the player's side: the tank "Player1", its four bullets (which the enemies'
// fire uses too) and the layer lookup they share.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

inline constexpr const char* kPlayerTankTemplate = "Player1";
// The second player's tank: the same tank in its own colours (violet where player 1's is gold).
inline constexpr const char* kPlayer2TankTemplate = "Player2";
// The prefix of the second player's pictures ("player2_c1_up_0" ...), made from player 1's.
inline constexpr const char* kPlayer2Sprites = "player2_";
// The suffix of player 2's own looks of shared pictures ("button_life_p2": the life button).
inline constexpr const char* kPlayer2Suffix = "_p2";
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
// Makes the second player's pictures, once per engine: player 1's tanks with the gold body tones
// painted violet (no enemy wears violet), and the HUD's tank icon and the life button likewise.
void MakePlayer2Sprites(Engine& engine);

}  // namespace iv::scenes
