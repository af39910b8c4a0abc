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

    void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const override;
    // The lines as drawn in a rectangle this many pixels wide.
    std::vector<std::string> Lines(const PixelFont& font, int widthPixels) const;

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
    const std::vector<std::string>& CachedLines(const PixelFont& font, int widthPixels) const;
    mutable Layout layout;
};

}  // namespace iv
