// Data folder resolution.
#include "platform/services/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace iv {

// Turns the requested path, or SDL's per-user folder when none is given, into an existing
// directory, and guards that directory with an flock. Resolve has to succeed before Take, which
// opens its file inside the folder. Take returns null only when the lock is already held; its
// other failures give an object holding -1, which the destructor skips.
std::optional<std::string> DataFolder::Resolve(const std::string& requested, std::string& error) {
    std::string path = requested;
    if (path.empty()) {
        char* pref = SDL_GetPrefPath("Ironvale", "ironvale");
        if (!pref) {
            error = std::string("no data folder: ") + SDL_GetError();
            return std::nullopt;
        }
        // Copied before the free, since SDL leaves the string for the caller to release.
        path = pref;
        SDL_free(pref);
    }
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A plain file at the path is refused here too, even when creation reported no error.
    if (ec || !std::filesystem::is_directory(path, ec)) {
        error = "cannot use data folder \"" + path + "\"" + (ec ? ": " + ec.message() : "");
        return std::nullopt;
    }
    // "saves//" comes back as "saves", while "/" stays whole because the loop keeps one character.
    return path;
}

std::optional<std::string> DataFolder::FileIn(const std::string& folder, const std::string& name) {
    // Only the whole names "." and ".." are refused, so "a..b" passes.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    return folder + "/" + name;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& folder, std::string& error) {
    const std::string file = folder + "/" + kFileName;
    // Read-only will do for the lock, and a folder where no file can be made (a full or
    // read-only disk) is locked itself, so a game always finds something to lock.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        logging::Writef(LogLevel::Warn, "cannot lock the data folder \"%s\" (%s); make sure no other game uses it",
                        folder.c_str(), std::strerror(errno));
        return std::make_unique<DataFolderLock>(-1);
    }
    // LOCK_NB makes a held lock fail at once instead of blocking start-up until the other game
    // ends.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<DataFolderLock>(fd);
    // Kept now, as close may overwrite errno.
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) {
        error = "the game is already running on the data folder \"" + folder +
                "\"; close it first, or give this one another --data-dir";
        return nullptr;
    }
    logging::Writef(LogLevel::Warn, "cannot lock the data folder \"%s\" (%s); make sure no other game uses it",
                    folder.c_str(), std::strerror(why));
    return std::make_unique<DataFolderLock>(-1);
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) close(fd);  // closing lets go of the lock
}

}  // namespace iv
