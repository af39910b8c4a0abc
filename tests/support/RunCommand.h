// Running the game as a separate process from a test: its exit status, what it printed, and the
// JSON report line a headless run ends with.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace iv::test {

struct CommandResult {
    int status = -1;  // the exit status, -1 when it could not start or did not exit
    std::string out;  // standard output (with whatever the command redirects into it)
};

// Runs a shell command line and waits for it.
CommandResult RunCommand(const std::string& command);

// The last line of `out` that starts with '{', parsed; a discarded value when there is none or
// it is not JSON.
nlohmann::json LastJsonLine(const std::string& out);

}  // namespace iv::test
