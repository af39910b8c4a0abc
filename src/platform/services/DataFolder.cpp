// Data folder resolution.
#include "platform/services/DataFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace iv {

// Picks the folder for the player's files, makes sure it exists, and builds file paths inside it.
// An empty request falls back to SDL's per-user folder. Either path then loses its trailing
// separators, which lets FileIn join with a single slash.
std::optional<std::string> DataFolder::Resolve(const std::string& requested, std::string& error) {
    std::string path = requested;
    if (path.empty()) {
        char* pref = SDL_GetPrefPath("Ironvale", "ironvale");
        if (!pref) {
            error = std::string("no data folder: ") + SDL_GetError();
            return std::nullopt;
        }
        path = pref;
        // SDL allocated this string and the caller has to free it, which is possible once path
        // holds a copy.
        SDL_free(pref);
    }
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        error = "cannot use data folder \"" + path + "\"" + (ec ? ": " + ec.message() : "");
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> DataFolder::FileIn(const std::string& folder, const std::string& name) {
    // Without this test a name such as "../x" would lead out of the folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    return folder + "/" + name;
}

}  // namespace iv
