// Contact sheets of the art: every sprite on a dark background with its name, and a small mock
// battlefield at 1x, so the pictures can be judged by eye (written as PNG when asked).
#pragma once

#include <string>
#include <vector>

#include "platform/render/Framebuffer.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteLibrary.h"

namespace iv::tools {

class SpriteGallery {
public:
    // Every sprite of the sheets in the folder, in file and sheet order.
    static std::vector<Sprite> LoadAll(const std::string& folder, std::vector<std::string>& errors);
    // Lays the sprites out in rows at the given scale, names below; the frame is 960 wide and as
    // tall as the sprites need.
    static Framebuffer ContactSheet(const std::vector<Sprite>& sprites, const PixelFont& font, int scale);
    // A 960 x 540 frame: a field of tiles with tanks, bullets, effects and the HUD at 1x.
    static Framebuffer Battlefield(const SpriteLibrary& library, const PixelFont& font);
};

}  // namespace iv::tools
