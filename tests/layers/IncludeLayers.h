// The include rules of the source tree: which folder may include which. Folders are ranked
// platform < game < the subsystems (in one downward order) < scenes < app; a file may include
// its own folder and folders ranked below it, and the folder graph has no cycle.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace iv::test {

// One `#include "folder/..."` line of a source file.
struct IncludeLine {
    std::string file;    // path under src/, e.g. "battle/ClassicBullet.cpp"
    int line = 0;        // 1-based
    std::string target;  // the included path, e.g. "enemies/ClassicNPCController.h"
};

// The subsystems, highest first: each may include only those after it.
const std::vector<std::string>& SubsystemOrder();

// Every quoted include of the .h and .cpp files under srcRoot.
std::vector<IncludeLine> ReadIncludes(const std::filesystem::path& srcRoot);

// One message per include that points up the layers or closes a cycle between folders, each
// naming the file, line and include; empty when the tree keeps the rules.
std::vector<std::string> CheckLayers(const std::vector<IncludeLine>& includes);

}  // namespace iv::test
