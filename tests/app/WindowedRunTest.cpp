// The executable without --headless: a window when there is a display, a clear refusal when
// there is none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/core/AddressSanitizer.h"
#include "support/TempDir.h"

namespace {

struct Result {
    int status = -1;
    std::string output;
};

// Under AddressSanitizer: the drivers SDL loads for a window are unloaded again when it quits,
// and LeakSanitizer would then see what they still hold as lost, in modules it can no longer
// name. Loaded from the start, they stay mapped, so their own leaks are named and suppressed
// (scripts/lsan.supp) like any other library's.
std::string KeepSdlDriversLoaded() {
#ifdef IRONVALE_ASAN
    std::string preload;
    for (const char* lib : {"/lib/x86_64-linux-gnu/libEGL_mesa.so.0", "/lib/x86_64-linux-gnu/libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/lib/x86_64-linux-gnu/libdbus-1.so.3"})
        if (access(lib, R_OK) == 0) preload += (preload.empty() ? "" : ":") + std::string(lib);
    return preload.empty() ? "" : "LD_PRELOAD=" + preload + " ";
#else
    return "";
#endif
}

Result RunGameBinary(const std::string& environment, const std::string& args) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + KeepSdlDriversLoaded() +
                          environment + " " + IRONVALE_BINARY + " " + args + " 2>&1";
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
    iv::test::TempDir data;  // one game to a data folder: the tests run side by side
    auto r = RunGameBinary("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--frames 12 --data-dir " + data.Path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"frames\":12"), std::string::npos) << r.output;
}

TEST(WindowedRun, WithoutADisplaySaysSoAndExits2) {
    iv::test::TempDir data;
    auto r = RunGameBinary("SDL_AUDIODRIVER=dummy", "--frames 3 --data-dir " + data.Path());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("ironvale: no display for a window"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// A display that is named but does not answer is told as such, not as a variable left unset.
TEST(WindowedRun, ADisplayThatDoesNotAnswerIsNamed) {
    iv::test::TempDir data;
    auto r = RunGameBinary("SDL_AUDIODRIVER=dummy DISPLAY=:187", "--frames 3 --data-dir " + data.Path());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("DISPLAY=:187 does not answer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("is not set"), std::string::npos) << r.output;
}

}  // namespace
