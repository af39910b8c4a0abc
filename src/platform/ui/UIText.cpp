// Text layout and drawing.
#include "platform/ui/UIText.h"

#include <sstream>

#include "platform/render/RenderSystem.h"

namespace iv {

std::vector<std::string> UIText::Lines(const PixelFont& font, int widthPixels) const {
    std::vector<std::string> out;
    std::istringstream in(text);
    const int scale = fontScale < 1 ? 1 : fontScale;
    for (std::string para; std::getline(in, para);) {
        if (!wrap) {
            out.push_back(para);
            continue;
        }
        std::string line;
        std::istringstream words(para);
        for (std::string w; words >> w;) {
            std::string candidate = line.empty() ? w : line + " " + w;
            if (!line.empty() && font.MeasureWidth(candidate, scale) > widthPixels) {
                out.push_back(line);
                line = w;
            } else {
                line = candidate;
            }
        }
        out.push_back(line);
    }
    if (!text.empty() && text.back() == '\n') out.push_back("");
    return out;
}

const std::vector<std::string>& UIText::CachedLines(const PixelFont& font, int widthPixels) const {
    const int width = wrap ? widthPixels : -1;
    const int advance = wrap ? font.Advance() : -1, glyphWidth = wrap ? font.GlyphWidth() : -1;
    if (layout.width != width || layout.advance != advance || layout.glyphWidth != glyphWidth ||
        layout.scale != fontScale || layout.wrap != wrap || layout.text != text) {
        layout.lines = Lines(font, widthPixels);
        layout.text = text;
        layout.width = width;
        layout.advance = advance;
        layout.glyphWidth = glyphWidth;
        layout.scale = fontScale;
        layout.wrap = wrap;
    }
    return layout.lines;
}

void UIText::Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const {
    const PixelFont* font = render.font();
    if (!font || text.empty()) return;
    const int scale = fontScale < 1 ? 1 : fontScale;
    PixelRect r = frame.ScreenRect();
    const std::vector<std::string>& lines = CachedLines(*font, r.w);
    const int lineHeight = font->LineHeight() * scale;
    const int blockHeight = static_cast<int>(lines.size()) * lineHeight - font->LineSpacing() * scale;
    int top = verticalAlignment == VerticalAlign::Top      ? r.y
              : verticalAlignment == VerticalAlign::Bottom ? r.y + r.h - blockHeight
                                                           : r.y + (r.h - blockHeight) / 2;
    int x = alignment == TextAlign::Left ? r.x : alignment == TextAlign::Right ? r.x + r.w : r.x + r.w / 2;
    for (auto& line : lines) {
        painter.DrawText(*font, line, x, top, DrawColor(), scale, alignment);
        top += lineHeight;
    }
}

}  // namespace iv
