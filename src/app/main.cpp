// ironvale: plays in a window, or headless for tests, bots and benchmarks.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = iv::app::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "ironvale: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(iv::app::UsageText(), stdout);
        return 0;
    }
    return iv::app::RunGame(*options);
}
