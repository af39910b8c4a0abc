// A sprite stretched over the widget's rectangle (a plain colour block without a sprite), with a
// fill amount that shows only part of it: horizontally, vertically or radially.
#pragma once

#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class UIImage : public UIGraphic {
public:
    SpritePtr sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1, the part shown
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial: the start of the sweep, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only

    void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const override;
    // Whether the fill shows the screen pixel (x, y) of a widget drawn at rect.
    bool FillShows(const PixelRect& rect, int x, int y) const;

private:
    // What the painter worked out for the last unmasked drawing, kept while the picture, its
    // rectangle, colour, the painter's mode and size and the picture's looks stay as they were:
    // a HUD's icons stand still for most frames.
    struct PreparedFor {
        const Sprite* sprite = nullptr;
        uint64_t lookGeneration = 0;
        PixelRect dest;
        Color tint;
        PainterMode mode = PainterMode::Fast;
        int screenW = 0, screenH = 0;
        bool operator==(const PreparedFor&) const = default;
    };
    mutable PreparedFor preparedFor;
    mutable SpritePtr preparedSprite;  // keeps the picture of preparedFor.sprite alive
    mutable PreparedSprite prepared;
    mutable bool preparedKnown = false;
};

}  // namespace iv
