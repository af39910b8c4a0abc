// Files replaced all at once: the new text goes to a temporary file beside the target, reaches
// the disk, and is then renamed over the target. A save stopped at any moment (the game killed,
// the disk full) leaves the old file or the new one, never a mix of both.
#pragma once

#include <string>

namespace iv {

class AtomicTextFile {
public:
    // Writes text as the whole content of path. On failure returns false with a one-line
    // message, and the file at path is as it was.
    static bool Write(const std::string& path, const std::string& text, std::string& error);
    // Replaces `to` with the content of `from` the same way; false when `from` cannot be read.
    static bool Copy(const std::string& from, const std::string& to, std::string& error);
};

}  // namespace iv
