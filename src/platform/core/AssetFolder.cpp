// Finding the asset folder beside the executable.
#include "platform/core/AssetFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace iv {

namespace fs = std::filesystem;

namespace {
// What a usable asset folder holds; a folder without these is someone else's "assets". The
// sprite sheets are baked into the game, so their folder is not read at run time.
constexpr const char* kRequired[] = {"levels", "sounds", "font.txt"};

// The error_code overload of exists answers false when a lookup fails, so a part that cannot be
// examined counts as missing and nothing throws.
bool LooksLikeOurs(const fs::path& folder) {
    std::error_code ec;
    for (const char* part : kRequired)
        if (!fs::exists(folder / part, ec)) return false;
    return true;
}

// The search runs on the first call and its result is kept for the whole process, an empty one
// too: assets put in place later are not noticed.
const std::string& Folder() {
    static const std::string folder = AssetFolder::FindFrom(AssetFolder::ExecutableFolder());
    return folder;
}

std::string Candidates(const std::string& exeDir) {
    return (fs::path(exeDir) / "assets").string() + " or " +
           (fs::path(exeDir) / ".." / "share" / "ironvale" / "assets").lexically_normal().string();
}
}  // namespace

std::string AssetFolder::ExecutableFolder() {
    std::error_code ec;
    // Linux gives the running binary's path through this link. Where it cannot be read, "." makes
    // the working directory the base.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

std::string AssetFolder::FindFrom(const std::string& exeDir) {
    const fs::path base(exeDir);
    // The first complete folder wins. For an executable in /opt/iv/bin the second candidate
    // becomes /opt/iv/share/ironvale/assets, since lexically_normal drops the ".." by text alone.
    for (const fs::path& candidate : {base / "assets", (base / ".." / "share" / "ironvale" / "assets")}) {
        const fs::path folder = candidate.lexically_normal();
        if (LooksLikeOurs(folder)) return folder.string();
    }
    return "";
}

std::string AssetFolder::AssetPath(const std::string& relative) {
    // No folder found: a path under the executable that names the missing folder in messages.
    const std::string& folder = Folder();
    const fs::path root = folder.empty() ? fs::path(ExecutableFolder()) / "assets" : fs::path(folder);
    // Joining an empty path would leave a trailing separator, so the root is returned by itself.
    return relative.empty() ? root.string() : (root / relative).string();
}

bool AssetFolder::Check(std::string& error) {
    const std::string& folder = Folder();
    std::error_code ec;
    if (folder.empty()) {
        const fs::path besides = fs::path(ExecutableFolder()) / "assets";
        if (fs::is_directory(besides, ec))
            error =
                "game assets in " + besides.string() + " cannot be read or are incomplete (levels, sounds, font.txt)";
        else
            error = "no game assets found (looked for " + Candidates(ExecutableFolder()) + ")";
        return false;
    }
    for (const char* part : kRequired) {
        const fs::path p = fs::path(folder) / part;
        const bool isFolder = fs::is_directory(p, ec);
        const int mode = isFolder ? R_OK | X_OK : R_OK;
        if (::access(p.c_str(), mode) != 0) {
            error = "game assets in " + folder + " cannot be read (" + p.filename().string() + ")";
            return false;
        }
    }
    return true;
}

}  // namespace iv
