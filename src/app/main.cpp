// ironvale: plays in a window, or headless for tests, bots and benchmarks.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/OnlineWindowBattle.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = iv::app::ParseCommandLine(args, error);
    if (!options) {
        iv::logging::Writef(iv::LogLevel::Error, "%s", error.c_str());
        return 2;
    }
    iv::logging::SetVerbose(options->verbose);
    if (options->help) {
        std::fputs(iv::app::UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("ironvale %s\n", IRONVALE_VERSION);
        return 0;
    }
    // Everything the game shows and plays comes from here: without it there is no game.
    if (!iv::AssetFolder::Check(error)) {
        iv::logging::Writef(iv::LogLevel::Error, "%s", error.c_str());
        return 2;
    }
    // A game killed during a match could not remove its battle's folder; this start does.
    iv::app::BattleFolder::RemoveLeftBehind();
    return iv::app::RunGame(*options);
}
