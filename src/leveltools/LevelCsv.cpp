/*
 * Reads a level CSV file, checks that it fits the grid, splits it into trimmed cells and
 * classifies their codes. CheckBounds and Parse share one walker over lines and commas, so both
 * number cells the same way. Parse silently drops what lies outside the grid, so a caller that
 * must not lose codes runs CheckBounds first. FindStrays then works on the parsed cells and
 * reports those that hold no known code.
 */
#include "leveltools/LevelCsv.h"

#include <filesystem>
#include <fstream>

#include "platform/core/TextSplit.h"

namespace iv {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
}  // namespace

// Walks the pieces of the trimmed text line by line; each(line, cell, piece) from 0, untrimmed.
// Stops as soon as each returns false.
template <class Each>
void ForEachPiece(std::string_view text, Each each) {
    text = Trim(text);
    size_t line = 0, at = 0;
    while (true) {
        // find gives npos when no line feed is left, and min turns that into the end of the text,
        // so the last line is cut like the others.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view row = text.substr(at, end - at);
        size_t cell = 0, from = 0;
        while (true) {
            const size_t comma = std::min(row.find(',', from), row.size());
            if (!each(line, cell, row.substr(from, comma - from))) return;
            // Tested after the piece is handed over, so "1," gives two pieces: "1", then an empty
            // one that starts at the row's end.
            if (comma == row.size()) break;
            from = comma + 1;
            ++cell;
        }
        if (end == text.size()) return;
        at = end + 1;
        ++line;
    }
}

std::optional<std::string> LevelCsv::ReadFile(const std::string& path, std::string& error) {
    // With an error code, a missing or unreadable path gives false instead of throwing; a
    // directory is never opened.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot read level CSV " + path;
        return std::nullopt;
    }
    // Asks for one byte more than the limit: a file of exactly 1048576 bytes passes, and a larger
    // one shows itself without being read whole.
    std::string text(kMostBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    // A file shorter than the buffer ends the read with the eof and fail bits set, which is normal
    // here; only bad means a real read error.
    if (in.bad()) {
        error = "cannot read level CSV " + path;
        return std::nullopt;
    }
    if (text.size() > kMostBytes) {
        error = "level CSV " + path +
                " is larger than 1 MiB, the most the level tools read (a 100 x 100 grid is about 20 KB)";
        return std::nullopt;
    }
    return text;
}

std::string LevelCsv::CheckBounds(std::string_view text) {
    if (text.size() > kMostBytes)
        return "the level CSV is larger than 1 MiB, the most the level tools read (a 100 x 100 grid is about 20 KB)";
    std::string problem;
    ForEachPiece(text, [&](size_t line, size_t cell, std::string_view piece) {
        if ((line < kGridSize && cell < kGridSize) || Trim(piece).empty()) return true;
        problem = "the level CSV reaches past the 100 x 100 grid (line " + std::to_string(line + 1) + ", cell " +
                  std::to_string(cell + 1) + " holds a code)";
        return false;
    });
    return problem;
}

std::vector<std::vector<std::string>> LevelCsv::Parse(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    ForEachPiece(text, [&](size_t line, size_t cell, std::string_view piece) {
        if (line >= kGridSize) return false;
        if (cell == 0) lines.emplace_back();
        // Pieces past the 101st are skipped but the walk goes on, since later lines are still
        // wanted. Each line has a piece 0, so back() is always the current line.
        if (cell <= kGridSize) lines.back().emplace_back(Trim(piece));
        return true;
    });
    return lines;
}

bool LevelCsv::IsTileCode(std::string_view code) { return code.size() == 1 && code[0] >= '1' && code[0] <= '7'; }

bool LevelCsv::IsMarkerCode(std::string_view code) {
    return code == "G" || code == "N" || code == "U" || code == "F" || code == "P";
}

// The digits and letters returned must stay in step with IsTileCode and IsMarkerCode, or a saved
// map would hold cells that the readers count as strays.
std::string LevelCsv::CodeForObjectName(std::string_view name) {
    if (name == "Block_Gray(Clone)") return "1";
    // The brick's quarter pieces carry their own names and colliders.
    if (StartsWith(name, "Block_Brick")) return "2";
    if (name == "Block_Armor(Clone)") return "3";
    if (name == "Block_Grass(Clone)") return "4";
    if (name == "Block_Ice(Clone)") return "5";
    if (name == "Block_Water_ice(Clone)") return "6";
    if (name == "Block_Water(Clone)") return "7";
    if (name == "Gerb(Clone)") return "G";
    if (name == "SpawnPointRed(Clone)") return "N";
    if (name == "SpawnPointBlue(Clone)") return "U";
    if (name == "Flag(Clone)") return "F";
    if (name == "Portal(Clone)") return "P";
    return "-";
}

LevelCsv::Strays LevelCsv::FindStrays(const std::vector<std::vector<std::string>>& cells) {
    Strays s;
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = 0; j < cells[i].size(); ++j) {
            const std::string& code = cells[i][j];
            if (code.empty() || code == "-" || IsTileCode(code) || IsMarkerCode(code)) continue;
            // Each stray is counted, but only the first sets the position and the code. Positions
            // are stored from 1.
            if (s.count++ == 0) {
                s.line = static_cast<int>(i) + 1;
                s.cell = static_cast<int>(j) + 1;
                s.code = code;
            }
        }
    return s;
}

std::string LevelCsv::Strays::Describe() const {
    if (count == 0) return "";
    // A file that is no text at all must not put control bytes into the log.
    std::string shown;
    // At most 12 bytes are shown. Bytes outside printable ASCII become "?", including those from
    // 128 up, which fail the test whether char is signed or not.
    for (char c : code.substr(0, 12)) shown += (c >= 32 && c < 127) ? c : '?';
    if (code.size() > 12) shown += "...";
    return std::to_string(count) + (count == 1 ? " cell holds" : " cells hold") +
           " no code and made nothing (the first, line " + std::to_string(line) + " cell " + std::to_string(cell) +
           ", holds \"" + shown + "\")";
}

}  // namespace iv
