// The executable without --headless: a window when there is a display, a clear refusal when
// there is none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result RunGameBinary(const std::string& environment, const std::string& args) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " " +
                          IRONVALE_BINARY + " " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(WindowedRun, RunsItsFramesInAWindowAndEndsCleanly) {
    // An invisible video driver asked for by name stands in for a display; no sound device.
    auto r = RunGameBinary("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--frames 12");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"frames\":12"), std::string::npos) << r.output;
}

TEST(WindowedRun, WithoutADisplaySaysSoAndExits2) {
    auto r = RunGameBinary("SDL_AUDIODRIVER=dummy", "--frames 3");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("ironvale: no display for a window"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

}  // namespace
