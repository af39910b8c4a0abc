// The named axes, buttons and keys behaviours read, from every device that should drive them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"

namespace iv {
namespace {

// One row of the axis table: press changes a fresh state, and expected is what both the raw and
// the plain reading of the axis must give.
struct AxisCase {
    const char* what;
    const char* axis;
    std::function<void(InputState&)> press;
    float expected;
};

TEST(Input, EveryDirectionSourceDrivesItsAxis) {
    const AxisCase cases[] = {
        {"left arrow", "Horizontal", [](InputState& s) { s.PressKey(Key::Left); }, -1},
        {"right arrow", "Horizontal", [](InputState& s) { s.PressKey(Key::Right); }, 1},
        {"A", "Horizontal", [](InputState& s) { s.PressKey(Key::A); }, -1},
        {"D", "Horizontal", [](InputState& s) { s.PressKey(Key::D); }, 1},
        {"d-pad left", "Horizontal", [](InputState& s) { s.PressPad(PadButton::DpadLeft); }, -1},
        {"d-pad right", "Horizontal", [](InputState& s) { s.PressPad(PadButton::DpadRight); }, 1},
        {"stick full right", "Horizontal", [](InputState& s) { s.padX = 1; }, 1},
        {"stick full left", "Horizontal", [](InputState& s) { s.padX = -1; }, -1},
        {"up arrow", "Vertical", [](InputState& s) { s.PressKey(Key::Up); }, 1},
        {"down arrow", "Vertical", [](InputState& s) { s.PressKey(Key::Down); }, -1},
        {"W", "Vertical", [](InputState& s) { s.PressKey(Key::W); }, 1},
        {"S", "Vertical", [](InputState& s) { s.PressKey(Key::S); }, -1},
        {"d-pad up", "Vertical", [](InputState& s) { s.PressPad(PadButton::DpadUp); }, 1},
        {"d-pad down", "Vertical", [](InputState& s) { s.PressPad(PadButton::DpadDown); }, -1},
        {"stick full up", "Vertical", [](InputState& s) { s.padY = 1; }, 1},
        {"stick full down", "Vertical", [](InputState& s) { s.padY = -1; }, -1},
        {"stick inside the dead zone", "Horizontal", [](InputState& s) { s.padX = 0.2f; }, 0},
        {"opposite keys cancel", "Horizontal",
         [](InputState& s) {
             // A gives -1 and the right arrow +1, so the sum is 0. Mixing a letter with an arrow
             // shows that both key sets feed the same axis.
             s.PressKey(Key::A);
             s.PressKey(Key::Right);
         },
         0},
        {"keys win over the stick", "Vertical",
         [](InputState& s) {
             // The key says -1 and the stick +1. A sum would read 0, so -1 shows that the stick is
             // ignored while a key gives a direction.
             s.PressKey(Key::S);
             s.padY = 1;
         },
         -1},
        {"vertical ignores horizontal keys", "Vertical", [](InputState& s) { s.PressKey(Key::D); }, 0},
        {"wheel", "Mouse ScrollWheel", [](InputState& s) { s.wheel = -2; }, -2},
        {"unknown axis", "Sideways", [](InputState& s) { s.PressKey(Key::Left); }, 0},
    };
    for (const auto& c : cases) {
        // A new state for each row keeps one source's press from leaking into the next.
        InputState s;
        c.press(s);
        EXPECT_FLOAT_EQ(Input(s).GetAxisRaw(c.axis), c.expected) << c.what;
        // Digital sources and a full deflection read the same unsmoothed.
        EXPECT_FLOAT_EQ(Input(s).GetAxis(c.axis), c.expected) << c.what;
    }
}

TEST(Input, StickIsAnalogueOutsideTheDeadZoneAndRawIsItsSign) {
    InputState s;
    // The value fits a dead zone of 0.25 with the remaining travel stretched to the full range:
    // (0.625 - 0.25) / 0.75 = 0.5. The raw reading keeps only the sign, 1.
    s.padX = 0.625f;
    EXPECT_NEAR(Input(s).GetAxis("Horizontal"), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(Input(s).GetAxisRaw("Horizontal"), 1);
    s.padX = 3;  // a driver reporting out of range still reads as full
    EXPECT_FLOAT_EQ(Input(s).GetAxis("Horizontal"), 1);
}

TEST(Input, JumpFromSpaceAndPadAHeldAndOnlyDownInItsFrame) {
    // Source 0 is the space key, 1 the pad button through PressPad, and 2 the pad fields set by
    // hand. Each must look the same to the reader.
    for (int source = 0; source < 3; ++source) {
        InputState s;
        if (source == 0) s.PressKey(Key::Space);
        if (source == 1) s.PressPad(PadButton::A);
        if (source == 2) {
            // Two fields are needed: padA is the held state that survives BeginFrame, padAPressed
            // the edge that lasts one frame. Setting only the first would give no GetButtonDown.
            s.padA = true;
            s.padAPressed = true;
        }  // written directly, as a bot does
        EXPECT_TRUE(Input(s).GetButton("Jump")) << source;
        EXPECT_TRUE(Input(s).GetButtonDown("Jump")) << source;
        s.BeginFrame();
        EXPECT_TRUE(Input(s).GetButton("Jump")) << source;
        EXPECT_FALSE(Input(s).GetButtonDown("Jump")) << source;
    }
    InputState s;
    s.PressPad(PadButton::A);
    // Moves the press into an earlier frame, so the release is seen alone: up is reported, held is
    // not, and padA is cleared with it.
    s.BeginFrame();
    s.ReleasePad(PadButton::A);
    EXPECT_FALSE(Input(s).GetButton("Jump"));
    EXPECT_TRUE(Input(s).GetButtonUp("Jump"));
    EXPECT_FALSE(s.padA);
}

TEST(Input, EscapeGoesDownFromKeyPadBackPadBAndPhoneBack) {
    // The first three go through the press methods; the last two only set a one-frame flag. Each
    // must read as Escape and as the Cancel button.
    const std::function<void(InputState&)> sources[] = {
        [](InputState& s) { s.PressKey(Key::Escape); },  [](InputState& s) { s.PressPad(PadButton::Back); },
        [](InputState& s) { s.PressPad(PadButton::B); }, [](InputState& s) { s.backKeyPressed = true; },
        [](InputState& s) { s.padBackPressed = true; },
    };
    for (size_t i = 0; i < std::size(sources); ++i) {
        InputState s;
        sources[i](s);
        EXPECT_TRUE(Input(s).GetKeyDown(Key::Escape)) << i;
        EXPECT_TRUE(Input(s).GetButtonDown("Cancel")) << i;
        // Guards against a back press being taken for some other key.
        EXPECT_FALSE(Input(s).GetKeyDown(Key::Enter)) << i;
        s.BeginFrame();
        EXPECT_FALSE(Input(s).GetKeyDown(Key::Escape)) << i << ": the press belongs to one frame";
    }
}

TEST(Input, MouseButtonsAndTouchesAreSeparate) {
    InputState s;
    s.MouseDown(MouseButton::Right, 100, 50);
    // Ids 3 and 5 are neither consecutive nor zero-based, so the checks below show that GetTouch
    // takes a position in press order and returns the touch with its own id.
    s.PointerDown(3, 700, 400);
    s.PointerDown(5, 10, 20);
    Input in(s);
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FLOAT_EQ(in.MouseX(), 100);
    // GetTouch is called with 0 and 1 next, so the count must be right before going on.
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).id, 3);
    EXPECT_EQ(in.GetTouch(1).id, 5);
    // A button number outside the known ones reads as not held.
    EXPECT_FALSE(in.GetMouseButton(7));

    // In the second frame the left button goes down while the right goes up. The same Input object
    // sees it, because it reads the state live and keeps no copy.
    s.BeginFrame();
    s.MouseDown(MouseButton::Left, 120, 60);
    s.MouseUp(MouseButton::Right, 120, 60);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(1));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    ASSERT_NE(s.FindPointer(Pointer::kMouseId), nullptr);
    EXPECT_TRUE(s.FindPointer(Pointer::kMouseId)->down) << "the left button drives the mouse pointer";
    // Both fingers are still down from the frame before. The left press added a pointer with the
    // mouse id, which the count leaves out.
    EXPECT_EQ(in.TouchCount(), 2) << "the mouse is not a touch";
}

TEST(Input, UnpluggedPadLetsGoOfEverything) {
    InputState s;
    s.PressPad(PadButton::A);
    s.PressPad(PadButton::DpadUp);
    s.padX = 1;
    // Has to clear the buttons, the d-pad and the stick position together; a leftover padX of 1
    // would keep the horizontal axis at full.
    s.ReleaseAllPad();
    Input in(s);
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0);
}

}  // namespace
}  // namespace iv
