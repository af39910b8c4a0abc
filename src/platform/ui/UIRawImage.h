// A picture stretched over the widget's rectangle as it is (no fill); a plain colour block
// without one. Also the usual invisible touch area (colour alpha 0, raycastTarget on).
// Pixel art drawn for several sizes of the widget lists the other sizes in sizeVariants: the
// picture exactly as large as the drawn rectangle is drawn instead of stretching texture.
#pragma once

#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

class UIRawImage : public UIGraphic {
public:
    SpritePtr texture;
    std::vector<SpritePtr> sizeVariants;

    // The picture drawn into a rectangle of this size: the variant of that size, else texture.
    const SpritePtr& PictureFor(int width, int height) const;

    void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const override;
};

}  // namespace iv
