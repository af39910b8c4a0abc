// Pixel font parsing and measuring.
#include "platform/render/PixelFont.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/TextFiles.h"

namespace iv {

namespace {
// Turns a font's text description into one bitmap per printable character, then answers drawing
// and layout questions from those bitmaps. LoadFile reads the text and hands it to Parse, which
// fills a font line by line and gives up at the first bad line. Ink looks pixels up through
// GlyphFor, while the two measuring methods need only the font's sizes and spacings. Carriage
// returns are dropped first, since a glyph row must match the font's width exactly.
std::string StripCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}
}  // namespace

std::optional<PixelFont> PixelFont::Parse(const std::string& text, const std::string& sourceName, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(StripCr(line));
    auto fail = [&](size_t at, const std::string& what) {
        error = sourceName + ":" + std::to_string(at + 1) + ": " + what;
        return std::nullopt;
    };
    PixelFont font;
    bool anyGlyph = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Glyph rows never reach this test, as the row loop below consumes them, so a row starting
        // with '#' is not taken for a comment.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "size" || keyword == "spacing") {
            // A number missing at the end of the line stays -1, which both range checks refuse.
            int a = -1, b = -1;
            words >> a >> b;
            if (keyword == "size" && (a < 1 || b < 1 || a > 16 || b > 16))
                return fail(i, "size takes two numbers 1..16");
            // Every glyph's bitmap is as large as the size it was read with.
            if (keyword == "size" && anyGlyph) return fail(i, "size must come before the first glyph");
            if (keyword == "spacing" && (a < 0 || b < 0 || a > 16 || b > 16))
                return fail(i, "spacing takes two numbers 0..16");
            (keyword == "size" ? font.glyphWidth : font.letterSpacing) = a;
            (keyword == "size" ? font.glyphHeight : font.lineSpacing) = b;
            continue;
        }
        if (keyword != "glyph") return fail(i, "unknown keyword \"" + keyword + "\" (expected size, spacing or glyph)");
        if (font.glyphWidth == 0) return fail(i, "size must come before the first glyph");
        // Taken from the raw line, not the word stream, which would skip a space.
        std::string name = line.size() > 6 ? line.substr(6) : "";
        // Any other name becomes '\0', which the range check below refuses, so the index c - 32
        // stays within 0..94.
        char c = name == "space" ? ' ' : name.size() == 1 ? name[0] : '\0';
        if (c < 32 || c > 126) return fail(i, "glyph takes one printable character or \"space\"");
        anyGlyph = true;
        auto& bits = font.glyphs[c - 32];
        // Size is at least 1 x 1, so an empty bitmap can only mean a glyph not yet read.
        if (!bits.empty()) return fail(i, std::string("glyph '") + c + "' is defined twice");
        // With 10 lines and height 7, a glyph line at index 2 has its last row at 9 and fits; at
        // index 3 it would need row 10.
        if (i + font.glyphHeight >= lines.size()) return fail(i, "glyph has fewer rows than the font's height");
        for (int row = 0; row < font.glyphHeight; ++row) {
            const std::string& r = lines[i + 1 + row];
            if (static_cast<int>(r.size()) != font.glyphWidth)
                return fail(i + 1 + row, "glyph row must be " + std::to_string(font.glyphWidth) + " wide");
            for (char p : r) {
                if (p != '#' && p != '.') return fail(i + 1 + row, "glyph rows use '#' and '.' only");
                bits.push_back(p == '#');
            }
        }
        // Stops on the glyph's last row; the loop's own increment moves past it.
        i += font.glyphHeight;
    }
    if (font.glyphWidth == 0) return fail(0, "no size line");
    return font;
}

std::optional<PixelFont> PixelFont::LoadFile(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

bool PixelFont::HasGlyph(char c) const { return c >= 32 && c <= 126 && !glyphs[c - 32].empty(); }

// Falls back to '?', or null when the font lacks that too; the pointer refers into this font.
const std::vector<bool>* PixelFont::GlyphFor(char c) const {
    if (HasGlyph(c)) return &glyphs[c - 32];
    if (HasGlyph('?')) return &glyphs['?' - 32];
    return nullptr;
}

bool PixelFont::Ink(char c, int x, int y) const {
    // Answered before the lookup, so a font without a space glyph does not show '?' for spaces.
    if (c == ' ') return false;
    const auto* g = GlyphFor(c);
    if (!g || x < 0 || y < 0 || x >= glyphWidth || y >= glyphHeight) return false;
    return (*g)[static_cast<size_t>(y) * glyphWidth + x];
}

int PixelFont::MeasureWidth(std::string_view text, int scale) const {
    int widest = 0, count = 0;
    for (char c : text) {
        if (c == '\n') {
            widest = std::max(widest, count);
            count = 0;
        } else {
            ++count;
        }
    }
    widest = std::max(widest, count);
    // The last character's spacing is taken off: 3 characters, advance 6, spacing 1 and scale 2
    // give (18 - 1) * 2 = 34. Without the zero case, empty text could measure negative.
    return widest == 0 ? 0 : (widest * Advance() - letterSpacing) * scale;
}

int PixelFont::MeasureHeight(std::string_view text, int scale) const {
    if (text.empty()) return 0;
    // A trailing newline counts as one more line, just as DrawText steps through an empty last
    // one.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return (lines * LineHeight() - lineSpacing) * scale;
}

}  // namespace iv
