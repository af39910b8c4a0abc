// Raw image drawing.
#include "platform/ui/UIRawImage.h"

#include "platform/render/Painter.h"

namespace iv {

void UIRawImage::Draw(Painter& painter, const RenderSystem&, const UIFrame& frame) const {
    Color c = DrawColor();
    if (c.a <= 0) return;
    if (!texture) {
        painter.FillRect(frame.ScreenRect(), c);
        return;
    }
    SpriteDraw how;
    how.dest = frame.ScreenRect();
    how.tint = c;
    painter.DrawSprite(*texture, how);
}

}  // namespace iv
