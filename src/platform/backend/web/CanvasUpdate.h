// What of a frame the page's canvas must be given: after one drawing of the frame the canvas
// showed the drawing before, only the rectangles of the tiles that drawing changed (the page
// copies each with one putImageData), else all of it; nothing when nothing was drawn since.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Framebuffer.h"

namespace iv {

struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PictureRect&) const = default;
};

class CanvasUpdate {
public:
    // The rectangles to copy for `frame` now, and marks them shown; empty when the canvas
    // already shows it.
    const std::vector<PictureRect>& Next(const Framebuffer& frame);
    // The canvas lost what it showed (made again, resized): the next frame goes whole.
    void Forget() { shown = false; }

private:
    bool shown = false;
    uint64_t drawings = 0;
    int width = 0, height = 0;
    std::vector<PictureRect> rects;
};

}  // namespace iv
