// A text label drawn in the pixel font inside its rectangle, with colour, whole-number scale and
// alignment; '\n' breaks lines and wrap breaks long lines at spaces. A scaled widget (a pulsing
// balance) draws its glyphs at fontScale times its scale, rounded to whole pixels.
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
    // The lines as drawn in a rectangle this many pixels wide (at fontScale, or at drawScale).
    std::vector<std::string> Lines(const PixelFont& font, int widthPixels, int drawScale = 0) const;
    // The glyph scale the widget draws with in this frame; 0 when it is scaled to nothing.
    int DrawScale(const UIFrame& frame) const;

private:
    // The layout of the last drawing, used again while nothing it depends on changes (a label
    // is drawn every frame and changes seldom).
    struct Layout {
        std::string text;
        int width = -1;    // -1 without wrapping, which the width does not change
        int advance = -1;  // the font's measures, which wrapping reads
        int glyphWidth = -1;
        int scale = 0;
        bool wrap = false;
        std::vector<std::string> lines;
    };
    const std::vector<std::string>& CachedLines(const PixelFont& font, int widthPixels, int drawScale) const;
    // Lines() into `out`, whose texts and list keep their memory (a score changes often).
    void LayOut(const PixelFont& font, int widthPixels, int drawScale, std::vector<std::string>& out) const;
    mutable Layout layout;
};

}  // namespace iv
