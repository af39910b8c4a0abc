// Input scripts: timed events read from text, applied frame by frame, typing what a keyboard
// would type, and every malformed line named by its number.
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

namespace iv {
namespace {

InputScript Parse(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

TEST(InputScript, KeysTypeTheirCharactersAsAKeyboardDoes) {
    InputScript script = Parse(
        "0.1 press T\n0.1 release T\n"
        "0.2 press LeftShift\n0.2 press K\n0.2 release K\n0.2 release LeftShift\n"
        "0.3 press 7\n0.3 press Space\n0.3 press Enter\n");
    InputState in;
    std::string typed;
    for (double t : {0.1, 0.2, 0.3}) {
        in.BeginFrame();
        script.ApplyUntil(t, in);
        typed += in.text;
    }
    EXPECT_EQ(typed, "tK7 ") << "letters, a capital with shift, a digit, a space; Enter types nothing";
    EXPECT_TRUE(in.Pressed(Key::Enter) && in.Pressed(Key::Space) && in.Pressed(Key::Num7));
    in.BeginFrame();
    script = Parse("0 press 7\n");  // still held from before: no second character, as a key held down
    script.ApplyUntil(0, in);
    EXPECT_EQ(in.text, "");
}

TEST(InputScript, EventsWaitForTheirTimeAndBadLinesAreNamed) {
    InputScript script = Parse("# a comment\n\n1.5 pointer-down 2 100 200\n0.5 wheel -1\n2 quit\n");
    InputState in;
    script.ApplyUntil(1.0, in);
    EXPECT_EQ(in.wheel, -1) << "sorted by time";
    EXPECT_EQ(in.FindPointer(2), nullptr);
    script.ApplyUntil(1.5, in);
    ASSERT_NE(in.FindPointer(2), nullptr);
    EXPECT_FALSE(in.quitRequested);
    script.ApplyUntil(2, in);
    EXPECT_TRUE(in.quitRequested && script.Finished());

    const std::pair<const char*, const char*> bad[] = {{"1 press Shift\n", "line 1: unknown key \"Shift\""},
                                                       {"\n-1 quit\n", "line 2: \"-1\" is not a time in seconds"},
                                                       {"1 jump\n", "line 1: unknown event \"jump\""},
                                                       {"1 quit now\n", "line 1: unexpected \"now\" after the event"}};
    for (auto [text, message] : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace iv
