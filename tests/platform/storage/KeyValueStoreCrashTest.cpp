// The store under a process killed at random moments and under a disk that refuses writes: it
// opens afterwards, keeps every acknowledged write, and never shows half a batch.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace iv {
namespace {

// Child side: writes batches with an increasing counter until killed, reporting each value on
// the pipe after Write returned. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ackFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
    KeyValueStore store(path);
    int64_t value = store.GetInt("counter", 0);
    auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < stopAt) {
        ++value;
        WriteBatch batch;
        batch.SetInt("counter", static_cast<int>(value)).SetString("copy", std::to_string(value));
        batch.SetInt("counterAgain", static_cast<int>(value));
        if (!store.Write(batch)) _exit(3);
        if (write(ackFd, &value, sizeof value) != sizeof value) _exit(4);
    }
    _exit(0);
}

// Parent side: reads acknowledgements until the deadline, kills the child, then drains the pipe.
// Returns the last acknowledged value (0 if none).
int64_t KillAtDeadline(pid_t child, int ackFd, std::chrono::microseconds afterFirstAck) {
    int64_t last = 0;
    bool started = false;
    auto deadline = std::chrono::steady_clock::time_point::max();
    auto readOne = [&] {
        int64_t v;
        ssize_t n = read(ackFd, &v, sizeof v);
        if (n == sizeof v) last = v;
        return n > 0;
    };
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{ackFd, POLLIN, 0};
        if (poll(&p, 1, 1) > 0) {
            if (!readOne()) break;  // the child ended on its own
            if (!started) {
                started = true;
                deadline = std::chrono::steady_clock::now() + afterFirstAck;
            }
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readOne()) {
    }
    return last;
}

TEST(KeyValueStoreCrash, KillNineAtRandomMomentsLosesNoAcknowledgedWrite) {
    test::TempDir dir;
    const std::string path = dir.File("store.db");
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int64_t previous = 0;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        int64_t acknowledged = KillAtDeadline(child, fds[0], std::chrono::microseconds(delayMicros(rng)));
        close(fds[0]);
        ASSERT_GT(acknowledged, previous) << "round " << round << ": the child wrote nothing";

        ::testing::internal::CaptureStderr();
        KeyValueStore store(path);
        std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, "") << "round " << round;
        EXPECT_EQ(store.MovedAsideTo(), "") << "round " << round;
        int64_t counter = store.GetInt("counter");
        // The write in flight at the kill may or may not have landed; nothing before it is lost.
        EXPECT_GE(counter, acknowledged) << "round " << round;
        EXPECT_LE(counter, acknowledged + 1) << "round " << round;
        EXPECT_EQ(store.GetString("copy"), std::to_string(counter)) << "half a batch, round " << round;
        EXPECT_EQ(store.GetInt("counterAgain"), counter) << "half a batch, round " << round;
        previous = counter;
    }
}

// A disk that refuses to grow the files (the process's file size limit stands in for a full
// disk) makes the batch fail; none of it lands and the earlier values stay.
TEST(KeyValueStoreCrash, BatchRefusedByTheDiskLeavesNothingBehind) {
    test::TempDir dir;
    const std::string path = dir.File("store.db");
    {
        KeyValueStore store(path);
        store.SetInt("PlayerScore", 100);
        store.SetString("Nick", "Before");
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        signal(SIGXFSZ, SIG_IGN);                          // turn the limit into a failed write instead of a signal
        if (!freopen("/dev/null", "w", stderr)) _exit(5);  // the refusal it reports is expected
        KeyValueStore store(path);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        WriteBatch batch;
        batch.SetString("Nick", "After").SetInt("PlayerScore", 200);
        for (int i = 0; i < 200; ++i) batch.SetString("big" + std::to_string(i), std::string(2000, 'b'));
        bool written = store.Write(batch);
        bool unchanged = store.GetInt("PlayerScore") == 100 && store.GetString("Nick") == "Before";
        _exit(written ? 1 : unchanged ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: the batch was written anyway; 2: the failed batch showed";

    KeyValueStore store(path);
    EXPECT_EQ(store.MovedAsideTo(), "");
    EXPECT_EQ(store.GetInt("PlayerScore"), 100);
    EXPECT_EQ(store.GetString("Nick"), "Before");
    EXPECT_FALSE(store.HasKey("big0"));
    EXPECT_FALSE(store.HasKey("big199"));
    EXPECT_TRUE(store.SetInt("PlayerScore", 300));
}

// The same limit already in force when the game starts (a disk filled while it was away): SQLite
// cannot even make the shared-memory index it reads through. The store is no damaged store: its
// file is left byte for byte, its values show, and the writes land once the disk has room.
TEST(KeyValueStoreCrash, AStoreOnADiskTooFullToOpenItIsLeftAsItIs) {
    test::TempDir dir;
    const std::string path = dir.File("store.db");
    {
        KeyValueStore store(path);
        WriteBatch batch;
        batch.SetInt("audioPlayer1", 77).SetInt("ProgressLevel", 12);
        for (int i = 0; i < 20; ++i) batch.SetString("filler" + std::to_string(i), std::string(500, 'f'));
        ASSERT_TRUE(store.Write(batch));
    }
    const auto readBytes = [&path] {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string bytes;
        for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
        if (f) std::fclose(f);
        return bytes;
    };
    const std::string before = readBytes();
    ASSERT_GT(before.size(), 8192u);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        signal(SIGXFSZ, SIG_IGN);
        if (!freopen("/dev/null", "w", stderr)) _exit(5);
        rlimit full{4096, RLIM_INFINITY};  // the soft limit alone: it can be raised again
        setrlimit(RLIMIT_FSIZE, &full);
        KeyValueStore store(path);
        if (!store.MovedAsideTo().empty()) _exit(1);
        if (store.GetInt("audioPlayer1") != 77 || store.GetInt("ProgressLevel") != 12) _exit(2);
        if (store.SetInt("audioPlayer1", 70)) _exit(3);
        if (readBytes() != before) _exit(4);
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        if (!store.SetInt("audioPlayer1", 78)) _exit(6);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: moved aside; 2: values not read; 3: a refused write counted as "
                                         "saved; 4: the file changed; 6: no write once the disk had room";
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-1"));
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("audioPlayer1"), 78);
    EXPECT_EQ(store.GetInt("ProgressLevel"), 12);
}

}  // namespace
}  // namespace iv
