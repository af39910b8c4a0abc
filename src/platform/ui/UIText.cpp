// Text layout and drawing.
#include "platform/ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/render/RenderSystem.h"

namespace iv {

int UIText::DrawScale(const UIFrame& frame) const {
    // The smaller axis decides, and a mirrored (negative) scale counts by its size. With fontScale
    // 2 and a frame scale of 1.3 by 1.5 this is 2.6, drawn at 3.
    const float s =
        static_cast<float>(std::max(fontScale, 1)) * std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    if (s <= 0) return 0;
    // A tiny but positive scale still draws at 1; 0 is kept for a widget scaled to nothing, which
    // Draw skips.
    return std::max(1, static_cast<int>(std::lround(s)));
}

std::vector<std::string> UIText::Lines(const PixelFont& font, int widthPixels, int drawScale) const {
    std::vector<std::string> out;
    LayOut(font, widthPixels, drawScale, out);
    return out;
}

void UIText::LayOut(const PixelFont& font, int widthPixels, int drawScale, std::vector<std::string>& lines) const {
    // Each line goes into the text of the one laid out there before.
    size_t count = 0;
    auto add = [&](const std::string& line) {
        if (count < lines.size())
            lines[count].assign(line);
        else
            lines.push_back(line);
        ++count;
    };
    std::istringstream in(text);
    // Lines() passes 0 unless told otherwise, which means the widget's own fontScale.
    const int scale = drawScale > 0 ? drawScale : std::max(fontScale, 1);
    for (std::string para; std::getline(in, para);) {
        if (!wrap) {
            add(para);
            continue;
        }
        std::string line;
        // Reading word by word drops leading spaces and turns runs of spaces into one; unwrapped
        // text above keeps them.
        std::istringstream words(para);
        for (std::string w; words >> w;) {
            std::string candidate = line.empty() ? w : line + " " + w;
            // A word wider than the rectangle is not split: it gets a line of its own and sticks
            // out. The test for an empty line keeps a blank line from being added before it.
            if (!line.empty() && font.MeasureWidth(candidate, scale) > widthPixels) {
                add(line);
                line = w;
            } else {
                line = candidate;
            }
        }
        // Adds the last line of the paragraph, and for a blank paragraph an empty line, so gaps in
        // the text survive wrapping.
        add(line);
    }
    // getline reports no empty line after a final line break: "a\n" would give one line, and this
    // makes it two.
    if (!text.empty() && text.back() == '\n') add("");
    // Cuts off what a longer earlier layout left behind: two lines now after five before leaves
    // two.
    lines.resize(count);
}

// The result refers to the stored layout, so it holds only until a later call lays the text out
// again.
const std::vector<std::string>& UIText::CachedLines(const PixelFont& font, int widthPixels, int drawScale) const {
    const int width = wrap ? widthPixels : -1;
    // The font is compared by its measures, so another font with the same ones reuses the layout.
    const int advance = wrap ? font.Advance() : -1, glyphWidth = wrap ? font.GlyphWidth() : -1;
    // The scale matters to wrapping alone.
    const int scale = wrap ? drawScale : 0;
    if (layout.width != width || layout.advance != advance || layout.glyphWidth != glyphWidth ||
        layout.scale != scale || layout.wrap != wrap || layout.text != text) {
        LayOut(font, widthPixels, drawScale, layout.lines);
        layout.text = text;
        layout.width = width;
        layout.advance = advance;
        layout.glyphWidth = glyphWidth;
        layout.scale = scale;
        layout.wrap = wrap;
    }
    return layout.lines;
}

void UIText::Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const {
    const PixelFont* font = render.font();
    if (!font || text.empty()) return;
    const int scale = DrawScale(frame);
    if (scale == 0) return;
    PixelRect r = frame.ScreenRect();
    const std::vector<std::string>& lines = CachedLines(*font, r.w, scale);
    const int lineHeight = font->LineHeight() * scale;
    // The last line has no spacing under it. Three lines at LineHeight 10, LineSpacing 2 and scale
    // 2 take 60 - 4 = 56 pixels.
    const int blockHeight = static_cast<int>(lines.size()) * lineHeight - font->LineSpacing() * scale;
    int top = verticalAlignment == VerticalAlign::Top      ? r.y
              : verticalAlignment == VerticalAlign::Bottom ? r.y + r.h - blockHeight
                                                           : r.y + (r.h - blockHeight) / 2;
    // This is the point the line is aligned to, its left end, right end or middle; DrawText gets
    // the same alignment to match.
    int x = alignment == TextAlign::Left ? r.x : alignment == TextAlign::Right ? r.x + r.w : r.x + r.w / 2;
    const Color color = DrawColor();
    // The shadow fades with the text: a shadow alpha of 0.5 under text at 0.5 is drawn at 0.25.
    const Color shadow = shadowColor.WithAlpha(shadowColor.a * color.a);
    const int dx = static_cast<int>(shadowOffset.x), dy = static_cast<int>(shadowOffset.y);
    for (auto& line : lines) {
        if (shadow.a > 0) painter.DrawText(*font, line, x + dx, top + dy, shadow, scale, alignment);
        painter.DrawText(*font, line, x, top, color, scale, alignment);
        top += lineHeight;
    }
}

}  // namespace iv
