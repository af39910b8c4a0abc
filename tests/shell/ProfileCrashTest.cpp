// A game killed at any moment never leaves a store the next start cannot read, and never loses
// a balance the game had already written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "game/UserProfileModule.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

GameHarnessOptions WithStore(const std::string& path) {
    GameHarnessOptions o;
    o.scene = "1_Menu";
    o.storePath = path;
    return o;
}

// The child plays on: coins rise by one per balance save, with full saves requested between;
// after each balance save returns, it tells the parent the value.
[[noreturn]] void PlayUntilKilled(const std::string& path, int toParent) {
    GameHarness g(WithStore(path));
    g.Boot();
    UserProfileModule& p = *Modules::Of(g.t.engine()).userProfile;
    for (int coins = p.purchaseBalanceCoins + 1;; ++coins) {
        p.purchaseBalanceCoins = coins;
        p.SavePurchasesBalance(0, "");
        if (write(toParent, &coins, sizeof coins) != sizeof coins) _exit(1);
        p.playerScore = coins * 10;
        p.needSaveAllTrigger = true;
        g.t.RunFrames(7);
    }
}

TEST(ProfileCrash, KilledAtAnyMomentLosesNoWrittenBalance) {
    test::TempDir dir;
    const std::string path = dir.File("crash.db");
    std::mt19937 rng(20261223);
    int lastAcknowledged = 0;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        // Wait for the child's first acknowledged save, then kill it a little later.
        int value = 0;
        ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        lastAcknowledged = value;
        usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) lastAcknowledged = value;
        close(fds[0]);

        GameHarness g(WithStore(path));
        g.Boot();
        const int coins = Modules::Of(g.t.engine()).userProfile->purchaseBalanceCoins;
        EXPECT_GE(coins, lastAcknowledged) << "round " << round << ": a written balance was lost";
        EXPECT_LE(coins, lastAcknowledged + 1) << "round " << round;
    }
    EXPECT_GT(lastAcknowledged, 6) << "the child should have made progress between kills";
}

}  // namespace
}  // namespace iv
