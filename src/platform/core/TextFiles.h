// Reading a whole text file, the one way every loader of the game does it.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace iv {

// The file's bytes, or nullopt when it cannot be opened.
inline std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace iv
