// A picture stretched over the widget's rectangle as it is (no fill); a plain colour block
// without one. Also the usual invisible touch area (colour alpha 0, raycastTarget on).
#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

class UIRawImage : public UIGraphic {
public:
    SpritePtr texture;

    void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const override;
};

}  // namespace iv
