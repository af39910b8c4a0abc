// The include rules: the source tree keeps them, and each kind of break is caught and named.
#include <gtest/gtest.h>

#include "layers/IncludeLayers.h"

namespace iv::test {
namespace {

// Puts each message on its own line, so a failed check can print the whole list.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// IRONVALE_SOURCE_DIR has to be a string literal, since it is joined to "/src" at compile time.
TEST(IncludeLayers, TheSourceTreeKeepsTheLayers) {
    const auto includes = ReadIncludes(IRONVALE_SOURCE_DIR "/src");
    // An almost empty list would pass the check below without proving anything, so the test stops
    // here unless more than 100 includes were read.
    ASSERT_GT(includes.size(), 100u) << "the tree was not found";
    const auto problems = CheckLayers(includes);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each include is checked alone. One edge between two folders cannot close a cycle, so exactly one
// message is expected and it has to come from the layer check.
TEST(IncludeLayers, EachBreakIsNamedWithItsLine) {
    struct Case {
        IncludeLine include;
        const char* expected;  // part of the message
    } cases[] = {
        {{"platform/core/Engine.h", 7, "game/GameSession.h"}, "platform/ may not include game/"},
        {{"game/IronvaleOnline.cpp", 9, "shell/MessageBox.h"}, "game/ may not include shell/"},
        {{"battle/ClassicBullet.cpp", 3, "enemies/ClassicNPCController.h"}, "battle/ may not include enemies/"},
        {{"enemies/ClassicNPCSpawn.cpp", 4, "scenes/BattleScene.h"}, "enemies/ may not include scenes/"},
        {{"shell/MenuMain.cpp", 5, "app/Game.h"}, "shell/ may not include app/"},
        {{"widgets/Thing.cpp", 2, "platform/core/Engine.h"}, "widgets/ is not in the layer table"},
    };
    for (const Case& c : cases) {
        const auto problems = CheckLayers({c.include});
        ASSERT_EQ(problems.size(), 1u) << c.include.file;
        EXPECT_NE(problems[0].find("src/" + c.include.file + ":" + std::to_string(c.include.line)), std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
    // The downward chain app, scenes, enemies, battle, game gives no message. The step from
    // enemies to battle stays inside the subsystem rank and passes because battle comes later in
    // SubsystemOrder().
    EXPECT_TRUE(CheckLayers({{"enemies/A.cpp", 1, "battle/B.h"},
                             {"battle/B.cpp", 1, "game/C.h"},
                             {"scenes/D.cpp", 2, "enemies/A.h"},
                             {"app/E.cpp", 3, "scenes/D.h"}})
                    .empty());
}

// The include from enemies to battle points down and is legal by itself, so enemies/A.cpp:1 can
// appear only in the cycle message. The search starts at battle, goes on to enemies and finds
// battle still on its path.
TEST(IncludeLayers, FoldersThatIncludeEachOtherAreNamedWithTheirLines) {
    const auto problems = CheckLayers({{"enemies/A.cpp", 1, "battle/B.h"}, {"battle/B.cpp", 8, "enemies/A.h"}});
    const std::string all = Joined(problems);
    EXPECT_NE(all.find("src/battle/B.cpp:8"), std::string::npos) << all;
    EXPECT_NE(all.find("src/enemies/A.cpp:1"), std::string::npos) << all;
    EXPECT_NE(all.find("in the cycle"), std::string::npos) << all;
}

}  // namespace
}  // namespace iv::test
