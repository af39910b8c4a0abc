// Raw image drawing.
#include "platform/ui/UIRawImage.h"

#include "platform/render/Painter.h"

namespace iv {

// Null entries are skipped and the first exact match wins. The result refers to this widget's own
// members, so it must not outlive a change to sizeVariants.
const SpritePtr& UIRawImage::PictureFor(int width, int height) const {
    for (const SpritePtr& v : sizeVariants)
        if (v && v->width == width && v->height == height) return v;
    return texture;
}

void UIRawImage::Draw(Painter& painter, const RenderSystem&, const UIFrame& frame) const {
    Color c = DrawColor();
    if (c.a <= 0) return;
    // Variants count only beside a texture: without one the rectangle is filled.
    if (!texture) {
        painter.FillRect(frame.ScreenRect(), c);
        return;
    }
    SpriteDraw how;
    how.dest = frame.ScreenRect();
    how.tint = c;
    painter.DrawSprite(*PictureFor(how.dest.w, how.dest.h), how);
}

}  // namespace iv
