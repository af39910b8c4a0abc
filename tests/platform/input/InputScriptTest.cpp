// The --input script: its mouse-button events drive the buttons a window would, and a line that
// cannot be read is named with its number.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace iv {
namespace {

TEST(InputScript, MouseButtonsOtherThanThePointerPressHoldAndLetGo) {
    std::string error;
    auto script = InputScript::Parse(
        "0.5 mouse-move 100 200\n"
        "1.0 mouse-down right 300 250   # right button\n"
        "1.5 mouse-move 310 260\n"
        "2.0 mouse-up right 310 260\n"
        "2.5 mouse-down middle 40 50\n"
        "3.0 mouse-down left 60 70\n",
        error);
    ASSERT_TRUE(script) << error;
    InputState s;
    Input in(s);

    script->ApplyUntil(0.5, s);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FLOAT_EQ(in.MouseX(), 100) << "a move with no button held still places the mouse";

    s.BeginFrame();
    script->ApplyUntil(1.0, s);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButton(0)) << "the right button is not the pointer's press";
    EXPECT_FLOAT_EQ(in.MouseX(), 300);

    s.BeginFrame();
    script->ApplyUntil(1.5, s);
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    EXPECT_FLOAT_EQ(in.MouseY(), 260);

    s.BeginFrame();
    script->ApplyUntil(2.0, s);
    EXPECT_TRUE(in.GetMouseButtonUp(1));
    EXPECT_FALSE(in.GetMouseButton(1));

    s.BeginFrame();
    script->ApplyUntil(3.0, s);
    EXPECT_TRUE(in.GetMouseButton(2));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    ASSERT_NE(s.FindPointer(Pointer::kMouseId), nullptr);
    EXPECT_TRUE(s.FindPointer(Pointer::kMouseId)->down) << "the left button is the pointer of id -1";
}

TEST(InputScript, MalformedMouseLinesAreNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 mouse-down wheel 1 2", "line 1: unknown mouse button \"wheel\" (left, right or middle)"},
        {"# first\n1 mouse-up right 5", "line 2: mouse-up needs <button> <x> <y>"},
        {"1 mouse-move 5", "line 1: mouse-move needs <x> <y>"},
        {"1 mouse-move 5 6 7", "line 1: unexpected \"7\" after the event"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

}  // namespace
}  // namespace iv
