// Where the player's files live: the folder given on the command line, or the user's standard
// per-app folder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace iv {

class DataFolder {
public:
    // Creates the folder when missing. Returns the path without a trailing separator, or nullopt
    // with a message when it cannot be made.
    static std::optional<std::string> Resolve(const std::string& requested, std::string& error);
    // folder + "/" + name, for plain file names only (no separators, no "..").
    static std::optional<std::string> FileIn(const std::string& folder, const std::string& name);
};

// One game at a time on a data folder: two would each write their own values over the other's.
// The lock is the operating system's (flock on "ironvale.lock" in the folder), held for the
// run as an engine system; the kernel lets go of it when the process ends in any way, a kill
// included, so no stale lock is ever left behind.
class DataFolderLock : public EngineSystem {
public:
    static constexpr const char* kFileName = "ironvale.lock";
    // The folder's lock, or nullptr with a message when another process holds it. Where the
    // file system has no locks to give, the game goes on unlocked and says so in one line.
    static std::unique_ptr<DataFolderLock> Take(const std::string& folder, std::string& error);
    explicit DataFolderLock(int fd) : fd(fd) {}
    ~DataFolderLock() override;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd;
};

}  // namespace iv
