// The editor killed at any moment of a save leaves level.csv whole: the old map or the new one,
// never a torn file, and the next start loads it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "leveltools/EditorRig.h"
#include "leveltools/LevelCsv.h"
#include "platform/core/TextFiles.h"

namespace iv::test {
namespace {

// Two maps the child saves in turn: every cell differs, so a mix of them would show.
std::string MapText(const char* code) {
    std::vector<std::tuple<int, int, std::string>> cells;
    for (int line = 1; line <= 100; ++line)
        for (int column = 1; column <= 100; ++column) cells.emplace_back(column, line, code);
    return LevelTextWith(cells);
}

[[noreturn]] void SaveUntilKilled(const std::string& folder, int toParent) {
    EditorRig r(folder);
    const std::string maps[] = {MapText("1"), MapText("3")};
    for (int n = 0;; ++n) {
        std::string error;
        if (!r.editor().Save(maps[n % 2], error)) _exit(1);
        if (write(toParent, &n, sizeof n) != sizeof n) _exit(1);
    }
}

TEST(LevelSaveCrash, AKilledSaveLeavesTheOldOrTheNewFile) {
    TempDir dir;
    const std::string a = MapText("1"), b = MapText("3");
    std::mt19937 rng(20260321);
    int saves = 0;
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(dir.Path(), fds[1]);
        }
        close(fds[1]);
        int n = 0;
        ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the child saved nothing";
        usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
        }
        close(fds[0]);
        saves += n + 1;

        const std::string csv = ReadTextFile(dir.File("level.csv")).value_or("<missing>");
        EXPECT_TRUE(csv == a || csv == b) << "round " << round << ": level.csv is torn (" << csv.size() << " bytes)";
        const std::string bkp = ReadTextFile(dir.File("level.bkp")).value_or("");
        EXPECT_TRUE(bkp.empty() || bkp == a || bkp == b)
            << "round " << round << ": level.bkp is torn (" << bkp.size() << " bytes: " << bkp.substr(0, 30) << ")";
    }
    EXPECT_GT(saves, 8) << "the child should have saved between kills";
    EditorRig next(dir.Path());
    EXPECT_EQ(next.Placed().size(), 10000u) << "the next start loads the whole map";
}

}  // namespace
}  // namespace iv::test
