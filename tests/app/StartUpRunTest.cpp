// A whole start with the desktop's local configuration: its fetch is complete once the file is
// read, so the bar runs its first second and then its loading time, with no stall between, and
// a loading time in the file applies on the very start that reads it.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
#include "support/TempDir.h"

namespace iv::test {

TEST(StartUpRun, TheMenuComesAfterTheFirstSecondAndTheLoadingTimeWithNoWaitForTheFetch) {
    struct Case {
        const char* name;
        const char* config;  // the remote configuration file, or none
        double menuAt;       // seconds of the start
    };
    for (const Case& c : {Case{"no configuration: the 3 s default", nullptr, 4.0},
                          Case{"a loading time of 1.5 s, on its first start", R"({"loading_time": 1.5})", 2.5}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        app::Options options;
        options.headless = true;
        options.dataDir = dir.File("data");
        if (c.config) {
            options.remoteConfigFile = dir.File("remote.json");
            std::ofstream(options.remoteConfigFile) << c.config;
        }
        options.untilScene = "1_Menu";
        options.seconds = 30;
        auto report = app::PlayHeadless(options);
        ASSERT_FALSE(report.is_null());
        ASSERT_EQ(report["scene"], "1_Menu");
        EXPECT_NEAR(report["frames"].get<double>() / 60, c.menuAt, 0.1);
    }
}

}  // namespace iv::test
