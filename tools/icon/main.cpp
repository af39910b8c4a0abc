// ironvale_icon: the desktop icon, drawn from the game's own art (the player's tank, facing up).
//
//   ironvale_icon OUT.png [SIZE]
//
// SIZE is the edge in pixels (a multiple of the sprite's edge; default 64).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/AssetFolder.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SpriteLibrary.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: ironvale_icon OUT.png [SIZE]\n", stderr);
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 64;
    std::vector<std::string> errors;
    iv::SpriteLibrary library;
    library.LoadDirectory(iv::AssetFolder::AssetPath("sprites"), errors);
    const iv::SpritePtr tank = library.Find("player_c1_up_0");
    if (!tank || tank->width <= 0 || size < tank->width || size % tank->width != 0 || size > 1024) {
        std::fprintf(stderr, "ironvale_icon: no tank sprite, or a size that is not a multiple of its %d pixels\n",
                     tank ? tank->width : 0);
        return 2;
    }
    const int scale = size / tank->width;
    iv::Framebuffer icon;
    icon.width = icon.height = size;
    icon.rgba.assign(static_cast<size_t>(size) * size * 4, 0);  // transparent around the tank
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int sx = x / scale, sy = y / scale;
            if (sy >= tank->height) continue;
            const iv::Rgba c = tank->At(sx, sy);
            uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    std::string error;
    if (!iv::PngWriter::Write(icon, argv[1], error)) {
        std::fprintf(stderr, "ironvale_icon: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
