// The page's input in the game's terms: key codes, pad snapshots and canvas points. These parts
// of the web backend hold no browser calls, so they are built and tested on the desktop too.
#include <gtest/gtest.h>

#include "platform/backend/web/CanvasPoint.h"
#include "platform/backend/web/WebGamepads.h"
#include "platform/backend/web/WebKeys.h"

namespace iv {
namespace {

TEST(WebKeys, CodesByPlaceAndTypedText) {
    const struct {
        const char* code;
        std::optional<Key> key;
    } cases[] = {{"KeyW", Key::W},        {"KeyA", Key::A},
                 {"KeyZ", Key::Z},        {"Digit0", Key::Num0},
                 {"Digit9", Key::Num9},   {"Numpad5", Key::Num5},
                 {"F1", Key::F1},         {"F12", Key::F12},
                 {"ArrowUp", Key::Up},    {"Space", Key::Space},
                 {"Enter", Key::Enter},   {"NumpadEnter", Key::Enter},
                 {"Escape", Key::Escape}, {"ShiftRight", Key::LeftShift},
                 {"F13", std::nullopt},   {"F0", std::nullopt},
                 {"Key", std::nullopt},   {"KeyAB", std::nullopt},
                 {"Keya", std::nullopt},  {"NumpadAdd", std::nullopt},
                 {"", std::nullopt},      {"MetaLeft", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(WebKeys::FromCode(c.code), c.key) << c.code;

    EXPECT_EQ(WebKeys::TypedCharacter("w", false, false, false), 'w');
    EXPECT_EQ(WebKeys::TypedCharacter("W", false, false, false), 'W');  // Shift is in the key already
    EXPECT_EQ(WebKeys::TypedCharacter(" ", false, false, false), ' ');
    EXPECT_EQ(WebKeys::TypedCharacter("Enter", false, false, false), std::nullopt);
    EXPECT_EQ(WebKeys::TypedCharacter("r", true, false, false), std::nullopt);  // Ctrl+R reloads the page
    EXPECT_EQ(WebKeys::TypedCharacter("\xc3\xa9", false, false, false), std::nullopt);
    // The page keeps the keys that would scroll it or leave it; F5 and the rest stay the browser's.
    EXPECT_TRUE(WebKeys::ClaimsDefault(Key::Space));
    EXPECT_TRUE(WebKeys::ClaimsDefault(Key::Backspace));
    EXPECT_FALSE(WebKeys::ClaimsDefault(Key::F5));
}

TEST(WebGamepads, SnapshotsBecomePressesAndReleases) {
    WebGamepads pads;
    InputState input;
    PadSnapshot pad;
    pad.buttons[0] = true;   // A
    pad.buttons[9] = true;   // Start
    pad.buttons[12] = true;  // d-pad up
    pad.axisX = 0.1f;        // rests inside the dead zone
    pad.axisY = -0.8f;       // pushed up: the browser's y grows downwards
    pads.Apply({pad}, input);
    EXPECT_TRUE(input.padAPressed);
    EXPECT_TRUE(input.PadPressed(PadButton::Start));
    EXPECT_TRUE(input.PadHeld(PadButton::DpadUp));
    EXPECT_EQ(input.padX, 0);
    EXPECT_FLOAT_EQ(input.padY, 0.8f);

    input.BeginFrame();
    pads.Apply({pad}, input);  // the same snapshot again: held, not pressed again
    EXPECT_TRUE(input.padA);
    EXPECT_FALSE(input.padAPressed);

    input.BeginFrame();
    pads.Apply({}, input);  // the pad went away: everything lets go
    EXPECT_FALSE(input.padA);
    EXPECT_TRUE(input.PadReleased(PadButton::Start));
    EXPECT_EQ(input.padY, 0);

    // A pad outside the standard layout counts only its first four buttons.
    PadSnapshot odd;
    odd.standard = false;
    odd.buttons[1] = true;
    odd.buttons[9] = true;
    input.BeginFrame();
    pads.Apply({odd}, input);
    EXPECT_TRUE(input.PadHeld(PadButton::B));
    EXPECT_FALSE(input.PadHeld(PadButton::Start));
}

TEST(CanvasPoint, ScalesByTheLaidOutSizeAndClampsToThePicture) {
    const struct {
        double x, y, w, h;
        bool inside;
        float lx, ly;
    } cases[] = {
        {0, 0, 390, 219.375, true, 0, 0},                     // a portrait phone: the picture is 390 wide
        {195, 109.6875, 390, 219.375, true, 480, 270},        // its middle
        {1920, 1080, 1920, 1080, false, 959.999f, 539.999f},  // the far edge is just outside
        {-10, 50, 960, 540, false, 0, 50},                    // a finger slid off the left
        {100, 100, 0, 0, false, 0, 0},                        // the canvas not laid out yet
    };
    for (const auto& c : cases) {
        float lx = -1, ly = -1;
        EXPECT_EQ(CanvasPoint::ToLogical(c.x, c.y, c.w, c.h, lx, ly), c.inside) << c.x << "," << c.y;
        EXPECT_NEAR(lx, c.lx, 0.01) << c.x;
        EXPECT_NEAR(ly, c.ly, 0.01) << c.y;
    }
}

}  // namespace
}  // namespace iv
