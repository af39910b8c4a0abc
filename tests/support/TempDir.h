// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes. For tests that need files: stores, level files, screenshots.
#pragma once

#include <string>

namespace iv::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // Path of a file inside the folder (not created).
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

}  // namespace iv::test
