// The folders battles play in: the next start removes those a killed game left behind, and
// nothing else — not a live game's, not another user's, not what a link points to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/OnlineWindowBattle.h"
#include "platform/services/DataFolder.h"
#include "support/TempDir.h"

namespace iv::app {
namespace {

namespace fs = std::filesystem;

void Touch(const std::string& file) { std::ofstream(file) << "x"; }

// Two hours back: past the wait a folder without its lock file gets.
void MakeOld(const std::string& path) {
    // Access and modification time are both set 7200 seconds before now, so the folder counts as
    // two hours old whichever of them is looked at.
    struct timespec times[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    // AT_SYMLINK_NOFOLLOW stamps a link itself rather than its target. A failed ASSERT here leaves
    // only this helper; the test that called it goes on.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(BattleFolder, AKilledGamesFolderGoesAtTheNextStartAndALiveOnesStays) {
    test::TempDir parent;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The child dies with the test process, so a test that stops early leaves no sleeping game
        // behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        BattleFolder folder(parent.Path());
        Touch(folder.path + "/profile.db");
        // The path is sent only once the folder and its file exist, so a parent that has read the
        // line can check both without waiting. The newline marks the end of the path.
        const std::string line = folder.path + "\n";
        if (write(pipeFds[1], line.data(), line.size()) < 0) _exit(1);
        for (int i = 0; i < 600; ++i) sleep(1);  // until killed (bounded)
        // _exit skips destructors and the test framework's own shutdown, which must run in the
        // parent only.
        _exit(0);
    }
    // The parent has to close its copy of the write end: otherwise a child that died before
    // writing would leave the read loop below waiting for ever instead of seeing end of file.
    close(pipeFds[1]);
    std::string path;
    char ch = 0;
    while (read(pipeFds[0], &ch, 1) == 1 && ch != '\n') path += ch;
    close(pipeFds[0]);
    ASSERT_FALSE(path.empty());
    // rfind with start 0 can match only at the beginning, so a result of 0 means the name starts
    // with the prefix.
    EXPECT_EQ(fs::path(path).filename().string().rfind(BattleFolder::kPrefix, 0), 0u);

    EXPECT_EQ(BattleFolder::RemoveLeftBehind(parent.Path()), 0);
    EXPECT_TRUE(fs::exists(path + "/profile.db")) << "a playing game's folder was removed";

    kill(child, SIGKILL);
    // SIGKILL runs no destructor, so the folder stays on disk. Waiting until the process is really
    // gone matters: before that it could still hold its lock, and the count below would be 0.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(BattleFolder::RemoveLeftBehind(parent.Path()), 1);
    EXPECT_FALSE(fs::exists(path));

    // This game's own battle, under way, stays too; it goes when the battle ends.
    std::string own;
    {
        BattleFolder folder(parent.Path());
        own = folder.path;
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(BattleFolder::RemoveLeftBehind(parent.Path()), 0);
        EXPECT_TRUE(fs::is_directory(own));
    }
    // Leaving the inner block ran the folder's destructor, which removed it without any call to
    // RemoveLeftBehind.
    EXPECT_FALSE(fs::exists(own));
}

TEST(BattleFolder, OnlyUnusedFoldersOfTheGamesOwnNameAndUserGo) {
    test::TempDir parent, outside;
    const std::string kept = outside.File("keep.txt");
    Touch(kept);
    const std::string stale = parent.File("ironvale-online-aaaaaa");
    const std::string oldWithout = parent.File("ironvale-online-bbbbbb");
    const std::string youngWithout = parent.File("ironvale-online-cccccc");
    const std::string link = parent.File("ironvale-online-dddddd");
    const std::string plainFile = parent.File("ironvale-online-eeeeee");
    const std::string otherName = parent.File("ironvale-offline-ffffff");
    const std::string longName = parent.File("ironvale-online-gggggg-x");
    const std::string dataLocked = parent.File("ironvale-online-hhhhhh");
    const std::string otherUser = parent.File("ironvale-online-iiiiii");
    for (const auto& d : {stale, oldWithout, youngWithout, otherName, longName, dataLocked, otherUser})
        fs::create_directory(d);
    // This lock file exists but nobody holds it, which is how a killed game leaves its folder.
    Touch(stale + "/" + BattleFolder::kLockFile);
    // One link to a folder and one to a file outside: the removal must delete the links and leave
    // their targets, which the last checks of the test look at.
    fs::create_symlink(outside.Path(), stale + "/to-outside");
    fs::create_symlink(kept, stale + "/to-file");
    fs::create_directory_symlink(outside.Path(), link);
    Touch(plainFile);
    // With a free lock file and an old date, this folder and the next differ from the stale one by
    // name alone, so only the name can save them.
    Touch(otherName + "/" + BattleFolder::kLockFile);
    Touch(longName + "/" + BattleFolder::kLockFile);
    std::string error;
    // The lock must stay in a variable until the test ends; dropped earlier, the folder would look
    // unused and be removed.
    auto held = DataFolderLock::Take(dataLocked, error);
    ASSERT_TRUE(held) << error;
    // Only root may give a folder to another user, so the ownership check is made only in a run as
    // root.
    const bool canChown = getuid() == 0;
    if (canChown) {
        ASSERT_EQ(chown(otherUser.c_str(), 65534, 65534), 0);
    }
    // Ageing comes last because creating an entry in a folder renews its modification time. The
    // young folder is left out on purpose.
    for (const auto& d : {stale, oldWithout, otherName, longName, dataLocked, otherUser}) MakeOld(d);

    const int expected = 2;  // the stale one and the old one without its lock file
    // Without root the other user's folder still belongs to this user, is old and has no lock
    // file, so it goes too and the count is 3 instead of 2.
    EXPECT_EQ(BattleFolder::RemoveLeftBehind(parent.Path()), canChown ? expected : expected + 1);
    struct Case {
        std::string path;
        bool stays;
        const char* why;
    };
    const Case cases[] = {
        {stale, false, "its lock is free"},
        {oldWithout, false, "old, and no lock file"},
        {youngWithout, true, "young without a lock file: may be being made"},
        {link, true, "a link"},
        {plainFile, true, "not a folder"},
        {otherName, true, "another name"},
        {longName, true, "not the game's pattern"},
        {dataLocked, true, "a game plays on it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::error_code ec;
        // symlink_status looks at the link itself; a plain exists would follow it and report on
        // the outside folder instead.
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path, ec)), c.stays) << c.path;
    }
    if (canChown) {
        EXPECT_TRUE(fs::is_directory(otherUser)) << "another user's folder was removed";
    }
    EXPECT_TRUE(fs::exists(kept)) << "a link inside a removed folder was followed";
    EXPECT_TRUE(fs::is_directory(outside.Path()));
}

}  // namespace
}  // namespace iv::app
