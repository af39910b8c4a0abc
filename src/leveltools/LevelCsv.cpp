/*
 * Turns level CSV text into cells, tells which codes are known, and maps object names to codes for
 * writing. Parse keeps every cell as text without judging it; FindStrays then goes over the result
 * with the two code tests and reports what neither accepts. Nothing here fails on bad input:
 * unknown names become "-" and unknown cells are counted.
 */
#include "leveltools/LevelCsv.h"

#include "platform/core/TextSplit.h"

namespace iv {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
}  // namespace

std::vector<std::vector<std::string>> LevelCsv::Parse(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    // Trimming the whole text first drops the final line feed, so "1,2\n" gives one line of two
    // cells and no empty line after it.
    for (std::string_view line : Split(Trim(text), '\n')) {
        std::vector<std::string> cells;
        for (std::string_view cell : Split(line, ',')) cells.emplace_back(Trim(cell));
        lines.push_back(std::move(cells));
    }
    return lines;
}

// The length test comes first, so an empty code never has its first character read and "11" is
// refused.
bool LevelCsv::IsTileCode(std::string_view code) { return code.size() == 1 && code[0] >= '1' && code[0] <= '7'; }

bool LevelCsv::IsMarkerCode(std::string_view code) {
    return code == "G" || code == "N" || code == "U" || code == "F" || code == "P";
}

std::string LevelCsv::CodeForObjectName(std::string_view name) {
    // The names must match with their "(Clone)" ending; a plain "Block_Gray" would give "-".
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
            // Every stray is counted but only the first is recorded, in reading order; the indexes
            // become positions from 1.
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
    // Bytes above 126 turn into '?' whether char is signed or not. A code of 13 characters shows
    // its first 12 and then "...".
    for (char c : code.substr(0, 12)) shown += (c >= 32 && c < 127) ? c : '?';
    if (code.size() > 12) shown += "...";
    return std::to_string(count) + (count == 1 ? " cell holds" : " cells hold") +
           " no code and made nothing (the first, line " + std::to_string(line) + " cell " + std::to_string(cell) +
           ", holds \"" + shown + "\")";
}

}  // namespace iv
