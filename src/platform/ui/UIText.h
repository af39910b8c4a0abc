// A text label drawn in the pixel font inside its rectangle, with colour, whole-number scale and
// alignment; '\n' breaks lines and wrap breaks long lines at spaces.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

enum class VerticalAlign { Top, Middle, Bottom };

class UIText : public UIGraphic {
public:
    std::string text;
    int fontScale = 2;  // 1 = the font's own pixels
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = false;
    // Drawn first, offset by shadowOffset screen pixels (right and down); alpha 0 draws none.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{1, 1};

    void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const override;
    // The lines as drawn in a rectangle this many pixels wide.
    std::vector<std::string> Lines(const PixelFont& font, int widthPixels) const;
};

}  // namespace iv
