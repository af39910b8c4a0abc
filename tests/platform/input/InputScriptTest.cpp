// The --input script: timed events applied frame by frame, key presses typing what a keyboard
// would type, mouse-button events driving the buttons a window would, and every line that cannot
// be read named with its number.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace iv {
namespace {

// Each test parses a script from text, replays it into an InputState with ApplyUntil and reads the
// outcome through Input or from the state itself. ApplyUntil takes a script time, not a step, and
// carries out what has become due since the last call, so a test moves forward in time. Where
// frames matter, BeginFrame separates them: presses, releases and typed text last one frame, while
// held buttons carry over. Refused scripts are checked against the whole error text, line number
// included.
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

    // A new frame drops the press edge of 1.0 but keeps the button held. The move at 1.5 names no
    // button and must not let go of the right one.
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
    // Going from 2.0 straight to 3.0 makes two events due in one frame, the middle press at 2.5
    // and the left press at 3.0, so both buttons end up held together.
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

// A pad's press lands on its own seat (and on the merged pad, as a window reports it), so a
// battle of two can be driven pad by pad.
TEST(InputScript, PadButtonsGoToTheirSeat) {
    std::string error;
    auto script = InputScript::Parse("1 pad-press 1 Left\n1 pad-press 0 A\n2 pad-release 1 Left\n", error);
    ASSERT_TRUE(script) << error;
    InputState s;
    script->ApplyUntil(1, s);
    const Input in(s);
    EXPECT_TRUE(in.Pad(1).left);
    EXPECT_FALSE(in.Pad(0).left);
    EXPECT_TRUE(in.Pad(0).fire);
    EXPECT_FALSE(in.Pad(1).fire);
    EXPECT_TRUE(s.PadHeld(PadButton::DpadLeft));
    s.BeginFrame();
    // Only seat 1's release is due here. The A press on seat 0 has no release in the script, so
    // fire stays held into the new frame.
    script->ApplyUntil(2, s);
    EXPECT_FALSE(in.Pad(1).left);
    EXPECT_TRUE(in.Pad(0).fire);

    const std::pair<const char*, const char*> bad[] = {
        {"1 pad-press 2 A", "line 1: pad-press needs <seat> <button> (seat 0 or 1)"},
        {"1 pad-release 0.5 A", "line 1: pad-release needs <seat> <button> (seat 0 or 1)"},
        {"1 pad-press 0 Jump", "line 1: unknown pad button \"Jump\" (A B X Y Back Start LB RB Up Down Left Right)"}};
    for (const auto& [text, message] : bad) {
        // The same error string serves every case, so each failed parse has to replace the
        // previous message, not add to it.
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Unwraps a script that is expected to parse. ASSERT_TRUE cannot be used in a function that
// returns a value, so a failure is recorded and an empty script handed back instead of
// dereferencing an empty result.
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
        // Text has to be gathered every frame because BeginFrame clears it: the three frames give
        // "t", "K" and "7 ".
        typed += in.text;
    }
    EXPECT_EQ(typed, "tK7 ") << "letters, a capital with shift, a digit, a space; Enter types nothing";
    EXPECT_TRUE(in.Pressed(Key::Enter) && in.Pressed(Key::Space) && in.Pressed(Key::Num7));
    in.BeginFrame();
    script = Parse("0 press 7\n");  // still held from before: no second character, as a key held down
    // The new script counts from its own time 0, although the earlier one had already reached 0.3
    // on the same state.
    script.ApplyUntil(0, in);
    EXPECT_EQ(in.text, "");
}

TEST(InputScript, EventsWaitForTheirTimeAndBadLinesAreNamed) {
    InputScript script = Parse("# a comment\n\n1.5 pointer-down 2 100 200\n0.5 wheel -1\n2 quit\n");
    InputState in;
    // At 1.0 only the wheel event of 0.5 is due, even though the text lists it after the pointer
    // press of 1.5.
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
