// The object templates of the battle: tiles, the eagle's effects and the game-over banner.
#pragma once

#include "platform/core/Engine.h"

namespace iv::scenes {

void RegisterBattleTemplates(Engine& engine);

// A sprite of the loaded art on a new renderer of the object (nothing when the art is missing).
void AddSprite(GameObject& object, const std::string& spriteName, int sortingOrder = 0);

}  // namespace iv::scenes
