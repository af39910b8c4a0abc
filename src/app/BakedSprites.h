// The sprite sheets of assets/sprites/, baked at build time (tools/bake_sprites) into the form
// SpriteLibrary::AddBaked reads, so start-up parses no text. The sheets stay the art's truth: the
// build bakes them again whenever one changes.
#pragma once

#include <cstdint>
#include <span>

namespace iv::app {

std::span<const uint8_t> BakedSprites();

}  // namespace iv::app
