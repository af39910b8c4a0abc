/*
 * Builds the new content in a sibling named after the target plus .tmp, and touches the target
 * only through the final rename. Copy reads its source whole, then goes through Write, so both
 * share one failure path: a message in error, the sibling unlinked, false returned.
 */
#include "platform/storage/AtomicTextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/TextFiles.h"

namespace iv {

namespace {
// Call it before close or unlink, which may overwrite errno.
std::string Reason() { return std::strerror(errno); }

// The folder's own entry must reach the disk too, or a power cut could undo the rename.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.json" has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool AtomicTextFile::Write(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + Reason();
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    // A write may take only part: 10 bytes with 4 taken leaves 6, starting at data + 4. Empty text
    // skips the loop and gives an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + temp + ": " + Reason();
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Synced before the rename, or a power cut could leave the target's name on unwritten content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot write " + temp + ": " + Reason();
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + Reason();
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool AtomicTextFile::Copy(const std::string& from, const std::string& to, std::string& error) {
    // A folder reads as an empty text: copied, it would replace a good file with nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        error = from + " is not a file";
        return false;
    }
    auto text = ReadTextFile(from);
    if (!text) {
        error = "cannot read " + from;
        return false;
    }
    return Write(to, *text, error);
}

}  // namespace iv
