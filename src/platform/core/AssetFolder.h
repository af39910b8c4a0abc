// Where the game's assets are: found from the running executable, never from a path built into
// it, so the same binary plays from its build folder, from an installed prefix, or from a copy
// moved anywhere with its assets.
#pragma once

#include <string>

namespace iv {

class AssetFolder {
public:
    // The one way every loader names an asset: AssetPath("sounds"), AssetPath("font.txt"). The
    // folder is looked up once per process; empty `relative` gives the folder itself. When no
    // folder was found the result is a path that does not exist (the loaders then report their
    // files as missing); the command line refuses to start before that (Check).
    static std::string AssetPath(const std::string& relative = "");

    // Looks for the folder and checks that it holds what the game needs and can be read.
    // False with one line in `error` when it does not.
    static bool Check(std::string& error);

    // The places looked at, in order, for an executable in `exeDir`: `exeDir`/assets (the build
    // folder), then `exeDir`/../share/ironvale/assets (an installed prefix).
    static std::string FindFrom(const std::string& exeDir);

    // The folder of the running executable.
    static std::string ExecutableFolder();
};

}  // namespace iv
