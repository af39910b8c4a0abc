/*
 * Runs a child process to its end while collecting its output, and picks the JSON report out of
 * that text.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace iv::test {

CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) r.out += buffer.data();
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit status, so it reports -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

nlohmann::json LastJsonLine(const std::string& out) {
    const size_t line = out.rfind("\n{");
    if (line != std::string::npos) return nlohmann::json::parse(out.substr(line + 1), nullptr, false);
    // Covers a report on the very first line, which has no newline before it.
    if (out.rfind('{', 0) == 0) return nlohmann::json::parse(out, nullptr, false);
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace iv::test
