// The level CSV of the desktop level tools: a grid of cell codes, one text line per map row and
// one comma-separated cell per column. Line n (from 1) is the row at y = -n, cell k (from 1) the
// column at x = k. Engine-free: the reader, the code table and the writer's one cell.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iv {

class LevelCsv {
public:
    static constexpr int kGridSize = 100;  // the editor writes 100 lines of 100 cells
    // The largest file the tools read: the editor's own is about 20 KB, and a text of a few
    // hundred megabytes once took gigabytes to read and minutes to build.
    static constexpr size_t kMostBytes = 1 << 20;

    // The text of a level CSV file, or nullopt with a one-line reason: it cannot be read, is
    // not a file, or holds more than kMostBytes (nothing past that is read).
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
    // "" when the text fits the grid, else one line saying where it does not: more than
    // kMostBytes, or a code past the 100th line or the 100th cell of a line (empty cells and
    // blank lines past them, such as the piece after a line's last comma, are no code).
    static std::string CheckBounds(std::string_view text);

    // The cells as the readers see them: the whole text trimmed of white space at both ends,
    // split at every line feed, each line split at every comma and each cell trimmed. The piece
    // after a line's last comma is an empty cell. An empty text is one line of one empty cell.
    // Only the grid is read: lines past the 100th and pieces past the 101st of a line (the one
    // after the 100th cell's comma) are left out; CheckBounds tells whether they held anything.
    static std::vector<std::vector<std::string>> Parse(std::string_view text);

    // "1" ... "7": the seven tiles, the same digits as the classic level text.
    static bool IsTileCode(std::string_view code);
    // "G" eagle base, "N" enemy spawn point, "U" player spawn point, "F" flag, "P" portal.
    static bool IsMarkerCode(std::string_view code);
    // The code the editor's save writes for the first object found at a grid point, by its
    // name: the code table, and for every other object (a tank, anything unknown) "-", so each
    // grid point always writes exactly one cell.
    static std::string CodeForObjectName(std::string_view objectName);

    // Cells that are neither empty, "-", a tile nor a marker: how many, and the first of them.
    struct Strays {
        int count = 0;
        int line = 0;  // from 1
        int cell = 0;  // from 1
        std::string code;
        // "" when there are none, otherwise one sentence naming the first.
        std::string Describe() const;
    };
    static Strays FindStrays(const std::vector<std::vector<std::string>>& cells);
};

}  // namespace iv
