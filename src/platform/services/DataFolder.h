// Where the player's files live: the folder given on the command line, or the user's standard
// per-app folder.
#pragma once

#include <optional>
#include <string>

namespace iv {

class DataFolder {
public:
    // Creates the folder when missing. Returns the path without a trailing separator, or nullopt
    // with a message when it cannot be made.
    static std::optional<std::string> Resolve(const std::string& requested, std::string& error);
    // folder + "/" + name, for plain file names only (no separators, no "..").
    static std::optional<std::string> FileIn(const std::string& folder, const std::string& name);
};

}  // namespace iv
