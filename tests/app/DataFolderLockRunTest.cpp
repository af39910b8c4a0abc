// Two game processes on one data folder: the second says the game is already running there and
// exits with status 2 before it reads or writes anything, and a first one killed with SIGKILL
// leaves no lock behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/storage/KeyValueStore.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace iv {
namespace {

// Starts a game that plays on its menu until it is killed.
pid_t StartGame(const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(IRONVALE_BINARY, IRONVALE_BINARY, "--headless", "--scene", "1_Menu", "--seconds", "100000", "--data-dir",
              folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Whether some process holds the folder's lock, asked the way a game asks.
bool LockHeld(const std::string& folder) {
    const int fd = open((folder + "/ironvale.lock").c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);  // lets go of it again if this test took it
    return held;
}

bool WaitFor(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(DataFolderLockRun, ASecondGameOnTheFolderSaysSoAndExits2AndAKilledOneLeavesNoLock) {
    test::TempDir data;
    {
        KeyValueStore store(data.File("ironvale.db"));
        ASSERT_TRUE(store.SetInt("audioPlayer1", 4321));
    }
    const pid_t first = StartGame(data.Path());
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitFor([&] { return LockHeld(data.Path()); })) << "the first game never took its folder";

    const std::string second =
        std::string(IRONVALE_BINARY) + " --headless --frames 30 --data-dir " + data.Path() + " 2>&1";
    auto refused = test::RunCommand(second);
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_NE(refused.out.find("already running"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("\"frames\""), std::string::npos) << "the second game must not run: " << refused.out;

    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    auto after = test::RunCommand(second);
    EXPECT_EQ(after.status, 0) << "a killed game leaves no lock: " << after.out;
    KeyValueStore store(data.File("ironvale.db"));
    EXPECT_EQ(store.GetInt("audioPlayer1"), 4321);
}

}  // namespace
}  // namespace iv
