// The browser build's baked sprites: the bytes the build packed with the assets
// (assets/sprites.baked), read once. Missing, the library gets none and says so.
#include <string>
#include <vector>

#include "app/BakedSprites.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/TextFiles.h"

namespace iv::app {

std::span<const uint8_t> BakedSprites() {
    static const std::vector<uint8_t> bytes = [] {
        auto read = ReadTextFile(AssetFolder::AssetPath("sprites.baked"));
        return read ? std::vector<uint8_t>(read->begin(), read->end()) : std::vector<uint8_t>{};
    }();
    return bytes;
}

}  // namespace iv::app
