// The browser build's baked sprites: the bytes the build packed with the assets
// (assets/sprites.baked), read once, in one read (through a stream the page's file system
// would be asked for them a few kilobytes at a time). Missing, the library gets none and says so.
#include <cstdio>
#include <vector>

#include "app/BakedSprites.h"
#include "platform/core/AssetFolder.h"

namespace iv::app {

std::span<const uint8_t> BakedSprites() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        std::FILE* file = std::fopen(AssetFolder::AssetPath("sprites.baked").c_str(), "rb");
        if (!file) return out;
        if (std::fseek(file, 0, SEEK_END) == 0)
            if (const long size = std::ftell(file); size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
                out.resize(static_cast<size_t>(size));
                out.resize(std::fread(out.data(), 1, out.size(), file));
            }
        std::fclose(file);
        return out;
    }();
    return bytes;
}

}  // namespace iv::app
