// A monospaced bitmap font for printable ASCII (32..126), read from text (assets/font.txt).
//
// Format:
//   # comment lines outside a glyph start with '#'
//   size 5 7          -- glyph width and height in pixels (required, first keyword)
//   spacing 1 2       -- pixels between glyphs and between lines (optional, default 1 1)
//   glyph A           -- the character itself follows "glyph "; "glyph space" is ' '
//   .###.             -- then exactly <height> rows of <width> characters: '#' ink, '.' none
//
// A character without a glyph draws as '?' (or nothing when '?' is missing too).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iv {

class PixelFont {
public:
    static std::optional<PixelFont> Parse(const std::string& text, const std::string& sourceName, std::string& error);
    static std::optional<PixelFont> LoadFile(const std::string& path, std::string& error);

    int GlyphWidth() const { return glyphWidth; }
    int GlyphHeight() const { return glyphHeight; }
    // Horizontal distance from one character to the next, and from one line to the next, at scale 1.
    int Advance() const { return glyphWidth + letterSpacing; }
    int LineHeight() const { return glyphHeight + lineSpacing; }
    int LineSpacing() const { return lineSpacing; }
    bool HasGlyph(char c) const;
    // True where glyph c has ink at (x, y), origin top-left of the glyph cell.
    bool Ink(char c, int x, int y) const;
    // Pixel width of the longest line and height of all lines of text at the given scale.
    int MeasureWidth(std::string_view text, int scale) const;
    int MeasureHeight(std::string_view text, int scale) const;

private:
    const std::vector<bool>* GlyphFor(char c) const;
    int glyphWidth = 0;
    int glyphHeight = 0;
    int letterSpacing = 1;
    int lineSpacing = 1;
    std::array<std::vector<bool>, 95> glyphs;  // index c - 32; empty when not defined
};

}  // namespace iv
