// Sprite sheet text parser.
#include "platform/render/SpriteSheet.h"

#include <array>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/TextFiles.h"
#include "platform/core/TextNumbers.h"

namespace iv {

namespace {

// Turns a sheet's text into sprites, or into one error message with its line number. A SheetParser
// splits the text into lines, and Run walks them with the cursor `next`, handing each block's
// first line to Block. Palette and Grid move the cursor on over the lines they use, while Derived
// needs just its own line. Finished sprites go through Add, which makes them findable by name for
// the derived ones after them. The first failure ends the run and no sprites are returned.
constexpr double kPivotLimit = 64, kLeastPpu = 1, kMostPpu = 256;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The line's words, split at white space (as a stream reads them, without building one).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && Blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !Blank(line[i])) ++i;
        // White space at the line's end leaves start equal to i, so no empty word is added; the
        // parser relies on this when it reads a word's first character.
        if (i > start) out.emplace_back(line, start, i - start);
    }
    return out;
}

bool HasWords(const std::string& line) {
    for (char c : line)
        if (!Blank(c)) return true;
    return false;
}

// Six digits give an opaque colour, eight carry their own alpha: c84c30 becomes 200, 76, 48, 255.
std::optional<Rgba> ParseHex(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The digits are checked above, so stoi cannot throw, and two of them are at most 255.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)); };
    return Rgba{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : uint8_t{255}};
}

// A number within [low, high]; NaN, infinities and anything past the range are refused, since the
// drawing code turns these into whole screen pixels.
std::optional<float> ParseFloat(const std::string& s, double low, double high) {
    double v = 0;
    if (!ParseDouble(s, v) || v < low || v > high) return std::nullopt;
    return static_cast<float>(v);
}

// In a file with CRLF line ends the '\r' would otherwise count as one more pixel in every grid
// row.
std::string StripCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

class SheetParser {
public:
    SheetParser(const std::string& text, const std::string& source) : source(source) {
        // A last line without a newline is taken too, and a newline at the very end adds no empty
        // line after it.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(StripCr(text.substr(at, end - at)));
            at = end + 1;
        }
        // Set before any line is read, so a sheet needs no entry for '.', and one that has it
        // replaces this.
        Set('.', Rgba{0, 0, 0, 0});
    }

    std::optional<std::vector<Sprite>> Run(std::string& error) {
        while (next < lines.size()) {
            // The cursor is already past this line when Block runs, so blocks start reading at the
            // line after their header.
            const std::string line = lines[next++];
            auto words = Words(line);
            if (words.empty() || words[0][0] == '#') continue;
            if (!Block(words)) {
                error = source + ":" + std::to_string(errorLine) + ": " + message;
                return std::nullopt;
            }
        }
        return sprites;
    }

private:
    // Takes an index from 0 and keeps the line number from 1. It returns false so that a caller
    // can fail and return in one statement.
    bool Fail(size_t lineIndex, std::string what) {
        errorLine = lineIndex + 1;
        message = std::move(what);
        return false;
    }

    // `next` has moved on already, so the header's own index is one less; errors about the header
    // are reported there.
    bool Block(const std::vector<std::string>& w) {
        const size_t at = next - 1;
        if (w[0] == "palette") return Palette();
        if (w[0] == "sprite") return Grid(w, at);
        if (w[0] == "rotate" || w[0] == "flip" || w[0] == "swap") return Derived(w, at);
        return Fail(at, "unknown keyword \"" + w[0] + "\" (expected palette, sprite, rotate, flip or swap)");
    }

    // Stops at a blank line without taking it; Run skips it afterwards.
    bool Palette() {
        for (; next < lines.size() && HasWords(lines[next]); ++next) {
            const std::string& line = lines[next];
            // The key is the line's first non-blank character, which may itself be '#'.
            size_t keyAt = line.find_first_not_of(" \t");
            char key = line[keyAt];
            std::string rest = line.substr(keyAt + 1);
            auto hexWords = Words(rest);
            // '#' may be a palette character; a '#' line that is not an entry is a comment.
            if (key == '#' && (hexWords.size() != 1 || !ParseHex(hexWords[0]))) continue;
            if (hexWords.size() != 1) return Fail(next, "palette line must be <char> <RRGGBB or RRGGBBAA>");
            auto colour = ParseHex(hexWords[0]);
            if (!colour) return Fail(next, "bad colour \"" + hexWords[0] + "\"");
            Set(key, *colour);
        }
        return true;
    }

    // Reads the options after the name, then takes lines as pixel rows up to a blank line. The
    // sprite is added only once the whole grid has been read.
    bool Grid(const std::vector<std::string>& w, size_t at) {
        if (w.size() < 2) return Fail(at, "sprite needs a name");
        Sprite s;
        s.name = w[1];
        for (size_t i = 2; i < w.size(); ++i) {
            // An option without enough words after it falls through to the last branch: "pivot
            // 0.5" alone is reported as an unexpected "pivot".
            if (w[i] == "pivot" && i + 2 < w.size()) {
                auto px = ParseFloat(w[i + 1], -kPivotLimit, kPivotLimit),
                     py = ParseFloat(w[i + 2], -kPivotLimit, kPivotLimit);
                if (!px || !py) return Fail(at, "bad pivot (two fractions of the size, -64 .. 64)");
                s.pivot = {*px, *py};
                i += 2;
            } else if (w[i] == "ppu" && i + 1 < w.size()) {
                auto ppu = ParseFloat(w[i + 1], kLeastPpu, kMostPpu);
                if (!ppu) return Fail(at, "bad ppu (pixels per unit, 1 .. 256)");
                s.pixelsPerUnit = *ppu;
                i += 1;
            } else {
                return Fail(at, "unexpected \"" + w[i] + "\" after the sprite name");
            }
        }
        for (; next < lines.size() && HasWords(lines[next]); ++next) {
            const std::string& row = lines[next];
            // The first row sets the width. Rows are taken whole, spaces included, and a space can
            // never be a palette key, so a stray one at a row's end is refused.
            if (s.height > 0 && static_cast<int>(row.size()) != s.width)
                return Fail(next, "row is " + std::to_string(row.size()) + " wide, expected " +
                                      std::to_string(s.width) + " (a grid ends at a blank line)");
            s.width = static_cast<int>(row.size());
            // Here `at` is the row's first pixel and hides the header's line index, so errors
            // inside this loop are reported at `next`.
            const size_t at = s.pixels.size();
            s.pixels.resize(at + row.size());
            for (size_t x = 0; x < row.size(); ++x) {
                // The colour itself is stored, so a later palette entry for this character leaves
                // the sprites already read as they are.
                const Rgba* colour = Colour(row[x]);
                if (!colour) return Fail(next, std::string("character '") + row[x] + "' is not in the palette");
                s.pixels[at + x] = *colour;
            }
            ++s.height;
        }
        if (s.height == 0) return Fail(at, "sprite \"" + s.name + "\" has no rows");
        return Add(std::move(s), at);
    }

    bool Derived(const std::vector<std::string>& w, size_t at) {
        if (w.size() < 4) return Fail(at, w[0] + " needs <new name> <source> and an argument");
        // Points into `sprites`, which may move when it grows. The new sprite is therefore made in
        // full before Add is entered, and `from` must not be used after that.
        const Sprite* from = Find(w[2]);
        if (!from) return Fail(at, "no sprite \"" + w[2] + "\" earlier in this sheet");
        if (w[0] == "rotate") {
            // 0 stands for any other word, as no valid argument gives it.
            int deg = w[3] == "90" ? 1 : w[3] == "180" ? 2 : w[3] == "270" ? 3 : 0;
            if (deg == 0) return Fail(at, "rotate takes 90, 180 or 270");
            return Add(from->Rotated(deg, w[1]), at);
        }
        if (w[0] == "flip") {
            if (w[3] != "x" && w[3] != "y") return Fail(at, "flip takes x or y");
            return Add(from->Mirrored(w[3] == "x", w[1]), at);
        }
        // The pairs hold colours, looked up in the palette as it stands at this line. If a
        // character was redefined after the source sprite was read, it names the new colour here,
        // not the one in the source's pixels.
        std::vector<std::pair<Rgba, Rgba>> swaps;
        for (size_t i = 3; i < w.size(); ++i) {
            if (w[i].size() != 2) return Fail(at, "swap pairs are two palette characters, got \"" + w[i] + "\"");
            const Rgba *a = Colour(w[i][0]), *b = Colour(w[i][1]);
            if (!a || !b) return Fail(at, "swap uses a character not in the palette");
            swaps.push_back({*a, *b});
        }
        return Add(from->Recoloured(swaps, w[1]), at);
    }

    const Sprite* Find(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : &sprites[it->second];
    }

    bool Add(Sprite s, size_t at) {
        // The size before the push is the index the sprite is about to get. A name already present
        // makes emplace change nothing, so the first sprite keeps its entry.
        if (!byName.emplace(s.name, sprites.size()).second)
            return Fail(at, "sprite \"" + s.name + "\" is defined twice");
        sprites.push_back(std::move(s));
        return true;
    }

    std::string source;
    std::vector<std::string> lines;
    size_t next = 0;
    // The palette by character: looked up for every pixel.
    std::array<Rgba, 256> palette{};
    // Kept apart from the colours because any colour, clear black included, is a valid entry and
    // cannot mark a missing one.
    std::array<bool, 256> inPalette{};
    void Set(char key, Rgba colour) {
        palette[static_cast<unsigned char>(key)] = colour;
        inPalette[static_cast<unsigned char>(key)] = true;
    }
    const Rgba* Colour(char key) const {
        // Where char is signed, a byte above 127 would otherwise be a negative index.
        const auto k = static_cast<unsigned char>(key);
        return inPalette[k] ? &palette[k] : nullptr;
    }
    std::vector<Sprite> sprites;
    // Indices rather than addresses, as they stay right when the vector grows.
    std::unordered_map<std::string, size_t> byName;  // index in sprites
    size_t errorLine = 0;
    std::string message;
};

}  // namespace

// Each call gets a parser of its own, so palette and names do not carry over from one sheet to the
// next.
std::optional<std::vector<Sprite>> SpriteSheet::Parse(const std::string& text, const std::string& sourceName,
                                                      std::string& error) {
    return SheetParser(text, sourceName).Run(error);
}

std::optional<std::vector<Sprite>> SpriteSheet::LoadFile(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path);
    if (!text) {
        // No line was read, so this message has none; errors from Parse carry the path as their
        // source name.
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

}  // namespace iv
