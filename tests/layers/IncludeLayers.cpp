#include "layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace iv::test {

namespace {
constexpr int kPlatform = 0, kGame = 1, kSubsystem = 2, kScenes = 3, kApp = 4;

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Rank of a top-level folder, or -1 for a folder the rules do not know.
int Rank(const std::string& folder) {
    if (folder == "platform") return kPlatform;
    if (folder == "game") return kGame;
    if (folder == "scenes") return kScenes;
    if (folder == "app") return kApp;
    const auto& order = SubsystemOrder();
    return std::find(order.begin(), order.end(), folder) != order.end() ? kSubsystem : -1;
}

// Position in the subsystem order: higher subsystems have smaller positions.
long SubsystemPosition(const std::string& folder) {
    const auto& order = SubsystemOrder();
    return std::find(order.begin(), order.end(), folder) - order.begin();
}

std::string Describe(const IncludeLine& i) {
    return "src/" + i.file + ":" + std::to_string(i.line) + ": #include \"" + i.target + "\"";
}

// Why an include from one folder into another breaks the layers, or empty when it keeps them.
std::string UpwardReason(const std::string& from, const std::string& to) {
    const int a = Rank(from), b = Rank(to);
    if (a < 0) return from + "/ is not in the layer table";
    if (b < 0 || from == to) return "";
    if (b > a) return from + "/ may not include " + to + "/ (it is above it in the layers)";
    if (a == kSubsystem && b == kSubsystem && SubsystemPosition(to) < SubsystemPosition(from))
        return from + "/ may not include " + to + "/ (subsystems include only those below them)";
    return "";
}
}  // namespace

const std::vector<std::string>& SubsystemOrder() {
    static const std::vector<std::string> order = {"leveltools", "shell",  "bonuses", "progression",
                                                   "enemies",    "battle", "ads"};
    return order;
}

std::vector<IncludeLine> ReadIncludes(const std::filesystem::path& srcRoot) {
    std::vector<IncludeLine> out;
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string text;
        int number = 0;
        const std::string relative = std::filesystem::relative(path, srcRoot).generic_string();
        while (std::getline(in, text)) {
            ++number;
            std::smatch m;
            if (std::regex_search(text, m, include) && m[1].str().find('/') != std::string::npos)
                out.push_back({relative, number, m[1].str()});
        }
    }
    return out;
}

std::vector<std::string> CheckLayers(const std::vector<IncludeLine>& includes) {
    std::vector<std::string> problems;
    // The folder graph, each edge with the first line that makes it.
    std::map<std::string, std::map<std::string, const IncludeLine*>> edges;
    for (const IncludeLine& i : includes) {
        const std::string from = TopFolder(i.file), to = TopFolder(i.target);
        if (from == i.file) continue;  // a file directly under src/
        if (std::string why = UpwardReason(from, to); !why.empty()) problems.push_back(Describe(i) + ": " + why);
        if (from != to && Rank(to) >= 0) edges[from].emplace(to, &i);
    }
    // A depth-first search: an edge back into the folders on the current path closes a cycle.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<const IncludeLine*> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const auto& [next, line] : edges[folder]) {
            if (state[next] == 1 && reported.insert(line).second) {
                // Name every include along the cycle, so whichever is wrong can be found.
                std::string cycle, lines;
                auto it = std::find(path.begin(), path.end(), next);
                for (auto at = it; at != path.end(); ++at) {
                    const std::string& to = (at + 1 == path.end()) ? next : *(at + 1);
                    cycle += *at + "/ -> ";
                    lines += "; " + Describe(*edges[*at][to]);
                }
                problems.push_back("folders include each other in the cycle " + cycle + next + "/" + lines);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, _] : edges)
        if (state[folder] == 0) visit(folder);
    return problems;
}

}  // namespace iv::test
