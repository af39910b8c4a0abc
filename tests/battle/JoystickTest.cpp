// The on-screen joysticks: dead zones, the floating base, the pad by angle over its whole area,
// the pressed look, fire and several fingers, keyboard and joystick together, size and opacity
// from the settings and art of the exact size at each of them.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/ClassicMenuInGame.h"
#include "battle/InputManager.h"
#include "battle/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRawImage.h"

namespace iv::test {

namespace {
// Drives the on-screen joystick through a simulated battle: a test picks a joystick type and sends
// finger presses, moves and releases in screen pixels. It then reads the status flags, which are
// compared together, right after each touch. The input manager takes those flags over in its own
// frame, so tests that look at its keys run a frame first. Touch points are derived from the
// laid-out widgets where possible, so they hold when the layout moves. The finger number passed
// along keeps several touches apart.
Joystick& StickOf(BattleWorld& w) {
    w.Frame();  // the input manager makes the joystick in its first frame
    return *w->Find("InputManager")->GetComponent<InputManager>()->scriptJoystick;
}

// Screen point of a widget's centre.
Vec2 ScreenOf(const GameObject& o) {
    // The frame gives the centre in canvas units, but touches are sent in screen pixels, so the
    // point has to be converted before it can be pressed.
    const UIFrame f = RectTransform::FrameOf(o);
    return UIFrame::CanvasToScreen(f.CanvasCenter());
}

// The five flags are compared as one value, so a test that expects only right also fails when a
// second direction or fire is set by mistake.
struct Outputs {
    bool up, down, left, right, fire;
    bool operator==(const Outputs&) const = default;
};
// Copies the flags at this moment. The copy does not follow later touches, so it has to be taken
// anew after each one.
Outputs Of(const Joystick& j) { return {j.statusUp, j.statusDown, j.statusLeft, j.statusRight, j.statusFire}; }
constexpr Outputs kNone{false, false, false, false, false};
constexpr Outputs kRight{false, false, false, true, false};
}  // namespace

TEST(Joystick, SticksReportNothingInsideTheirDeadZone) {
    // Each type gets one deflection on either side of its threshold: type 3 starts to answer
    // somewhere between 0.15 and 0.25, type 1 already between 0.08 and 0.12. The exact limits are
    // not pinned.
    struct Case {
        int type;
        float deflection;
        bool right;
    } cases[] = {{3, 0.15f, false}, {3, 0.25f, true}, {1, 0.08f, false}, {1, 0.12f, true}};
    for (const Case& c : cases) {
        BattleWorld w({.joystickType = c.type});
        Joystick& j = StickOf(w);
        // Type 3 is pressed at the centre of its background. Type 1 puts its base where the finger
        // lands, so an arbitrary point in the left half serves as its centre.
        const Vec2 centre = c.type == 3 ? ScreenOf(*j.joystickBackground) : Vec2{200, 300};
        const float halfWidth = j.joystickBackground->GetComponent<RectTransform>()->RectSize().x * 0.5f;
        w.Down(1, centre);
        EXPECT_EQ(Of(j), kNone);
        w.Move(1, {centre.x + c.deflection * halfWidth, centre.y});
        EXPECT_EQ(Of(j), c.right ? kRight : kNone) << "type " << c.type << " at " << c.deflection;
        // The analogue value is reported inside the dead zone too; only the direction flags are
        // held back. Half the background's width counts as 1, so a finger 0.15 of that away reads
        // 0.15 and still gives no direction.
        EXPECT_NEAR(j.inputTouchCoordinates.x, c.deflection, 1e-3);
        w.Up(1, {centre.x + c.deflection * halfWidth, centre.y});
        EXPECT_EQ(Of(j), kNone);
    }
}

TEST(Joystick, TheFloatingBaseFollowsTheThumbButStaysInItsArea) {
    BattleWorld w({.joystickType = 1});
    Joystick& j = StickOf(w);
    EXPECT_FALSE(j.joystickBackgroundImage->enabled());  // shown only while touched
    w.Down(1, {200, 300});
    EXPECT_TRUE(j.joystickBackgroundImage->enabled());
    // Horizontal positions are counted from x = 240, so a press at 200 puts the base at 200 - 240
    // = -40.
    EXPECT_FLOAT_EQ(j.joystickBackground->LocalPosition().x, -40);
    w.Move(1, {100, 300});
    w.Move(1, {10, 300});
    const float knob = j.joystickKnobImage->gameObject().GetComponent<RectTransform>()->RectSize().x;
    EXPECT_FLOAT_EQ(j.startingPoint.x, 10 - 240 + knob);  // one knob width behind the thumb
    // The limit is 240 - 74.67 = 165.33, and the cast drops the fraction to 165. The thumb at 10
    // stands at -230, beyond that limit, so the base stops at -165.
    EXPECT_EQ(j.deltaX, static_cast<int>(240 - 112 / 1.5f));
    EXPECT_FLOAT_EQ(j.joystickBackground->LocalPosition().x, static_cast<float>(-j.deltaX));
    // Holding the base back must not cost the direction: the thumb is still left of it.
    EXPECT_TRUE(j.statusLeft);
    w.Up(1, {10, 300});
    EXPECT_EQ(Of(j), kNone);
    EXPECT_FALSE(j.joystickBackgroundImage->enabled());
}

TEST(Joystick, ThePadAnswersByAngleOverItsWholeAreaWithADeadHub) {
    BattleWorld w({.joystickType = 2});
    Joystick& j = StickOf(w);
    const Vec2 c = ScreenOf(*j.joystickBackground);
    const float half = j.joystickBackground->GetComponent<RectTransform>()->RectSize().x * 0.5f;
    constexpr Outputs kUp{true, false, false, false, false}, kDown{false, true, false, false, false},
        kLeft{false, false, true, false, false};
    // Offsets are fractions of half the pad's width, so the cases keep their meaning at another
    // pad size. The larger of the two distances decides: 0.9 across against 0.8 up gives right,
    // 0.7 across against 0.9 down gives down. On a tie, as with 0.9 and 0.9, the vertical
    // direction wins.
    struct Case {
        Vec2 offset;  // screen pixels from the pad's centre (y down)
        Outputs out;
        const char* where;
    } cases[] = {
        {{0, 0}, kNone, "the hub"},
        {{0.15f * half, 0}, kNone, "still the hub"},
        {{0, -0.6f * half}, kUp, "the up arm"},
        {{0.9f * half, -0.8f * half}, kRight, "the corner between up and right, nearer right"},
        {{-0.7f * half, 0.9f * half}, kDown, "the corner between left and down, nearer down"},
        {{-0.9f * half, -0.9f * half}, kUp, "the exact diagonal goes to the vertical"},
        {{-1.1f * half, 0.3f * half}, kLeft, "just past the left arm"},
    };
    for (const Case& k : cases) {
        // Each case is a press of its own, so its answer can't be left over from the direction
        // before it.
        w.Down(1, c + k.offset);
        EXPECT_EQ(Of(j), k.out) << k.where;
        w.Up(1, c + k.offset);
        EXPECT_EQ(Of(j), kNone);
    }
    // The area that answers a press ends near the arms: 1.1 half widths to the left still steers,
    // 300 pixels above the centre does not.
    w.Down(1, {c.x, c.y - 300});  // high above the pad: not on it
    EXPECT_EQ(Of(j), kNone);
    w.Up(1, {c.x, c.y - 300});
}

TEST(Joystick, APadFingerKeepsSteeringWhereverItSlidesInTheLeftHalf) {
    BattleWorld w({.joystickType = 2});
    Joystick& j = StickOf(w);
    const Vec2 c = ScreenOf(*j.joystickBackground);
    // The knobs are the pad's arms here: the first is up, the second down and the third left.
    // Pressing an arm's own centre also proves that the picture and the direction belong together.
    w.Down(1, ScreenOf(*j.joystickKnob));  // the up arm
    EXPECT_EQ(Of(j), (Outputs{true, false, false, false, false}));
    EXPECT_TRUE(j.joystickKnob->GetComponent<UIRawImage>()->enabled()) << "the up arm lights";
    w.Move(1, ScreenOf(*j.joystickKnob3));  // on to the left arm, no release
    EXPECT_EQ(Of(j), (Outputs{false, false, true, false, false}));
    // The old arm must go dark in the same move that lights the new one, as no release comes
    // between them.
    EXPECT_FALSE(j.joystickKnob->GetComponent<UIRawImage>()->enabled());
    EXPECT_TRUE(j.joystickKnob3->GetComponent<UIRawImage>()->enabled());
    // A new press this far out would not be on the pad, but a finger that began on it keeps
    // steering. 200 across against 20 down gives right.
    w.Move(1, {c.x + 200, c.y + 20});  // far off the pad to the right, still the left half
    EXPECT_EQ(Of(j), kRight);
    w.Move(1, c);  // back to the hub
    EXPECT_EQ(Of(j), kNone);
    w.Move(1, {c.x, c.y + 200});  // down off the screen's edge
    EXPECT_EQ(Of(j), kNone) << "the finger left the left area";
    w.Up(1, {c.x, c.y + 200});
    // The finger ended outside the area, so this checks that no arm stays lit after such a
    // release.
    for (const ObjectRef* arm : {&j.joystickKnob, &j.joystickKnob2, &j.joystickKnob3, &j.joystickKnob4})
        EXPECT_FALSE((*arm)->GetComponent<UIRawImage>()->enabled());
}

TEST(Joystick, TheKnobAndTheFireButtonShowTheirPressAndAHiddenJoystickLetsGo) {
    BattleWorld w({.joystickType = 3});
    Joystick& j = StickOf(w);
    const Vec2 stick = ScreenOf(*j.joystickBackground);
    const Vec2 fire = ScreenOf(*j.joystickButton);
    EXPECT_FALSE(j.joystickKnobLight->enabled());
    EXPECT_FALSE(j.joystickButtonPressed->enabled());
    // Moved 40 pixels off the centre, so that the stick is out of its dead zone and there is a
    // direction to let go of later.
    w.Down(1, {stick.x + 40, stick.y});
    w.Down(2, fire);
    EXPECT_TRUE(j.joystickKnobLight->enabled());
    EXPECT_TRUE(j.joystickButtonPressed->enabled());
    EXPECT_TRUE(j.statusRight && j.statusFire);
    // Paused with both fingers down, they are lifted while the controls are hidden.
    j.gameObject().SetActive(false);
    // The lifts reach the input while the joystick is inactive, so it can't count on seeing a
    // release. Its flags, its lights and the knob's position must be cleared by the hiding or the
    // showing itself, or the tank would drive on after the pause.
    w->input().PointerUp(1, stick.x + 40, stick.y);
    w->input().PointerUp(2, fire.x, fire.y);
    w.Frame();
    j.gameObject().SetActive(true);
    w.Frame();
    EXPECT_EQ(Of(j), kNone) << "nothing held after the pause";
    EXPECT_FALSE(j.joystickKnobLight->enabled());
    EXPECT_FALSE(j.joystickButtonPressed->enabled());
    // The knob was pulled aside when the joystick was hidden, so it must also be back at its rest
    // position.
    EXPECT_EQ(j.joystickKnob->LocalPosition(), (Vec3{0, 0, 0}));
}

TEST(Joystick, EveryControlIsDrawnFromArtOfItsExactSizeAtEverySizeSetting) {
    for (int type : {1, 2, 3})
        for (float size : {0.75f, 1.0f, 1.25f}) {
            // Size is a setting the battle is built with, so each of the nine pairs of type and
            // size needs its own world.
            BattleWorld w({.joystickType = type, .joystickSize = size});
            Joystick& j = StickOf(w);
            int checked = 0;
            for (UIRawImage* image : j.gameObject().GetComponentsInChildren<UIRawImage>(true)) {
                if (!image->texture) continue;  // the touch areas
                const PixelRect r = RectTransform::FrameOf(image->gameObject()).ScreenRect();
                // The picture is asked for at the widget's size in whole screen pixels. If its own
                // size differs, it would have to be scaled when drawn.
                const SpritePtr& drawn = image->PictureFor(r.w, r.h);
                EXPECT_EQ(drawn->width, r.w) << image->gameObject().name << " type " << type << " size " << size;
                EXPECT_EQ(drawn->height, r.h) << image->gameObject().name << " type " << type << " size " << size;
                ++checked;
            }
            // Without a lower bound the test would pass when no image has a texture, since each
            // such image is skipped.
            EXPECT_GE(checked, type == 2 ? 7 : 5);
        }
}

TEST(Joystick, FireAndStickWorkWithTwoFingersAndEachReleaseLetsGoOfItsOwnHalf) {
    BattleWorld w({.joystickType = 3});
    Joystick& j = StickOf(w);
    const Vec2 stick = ScreenOf(*j.joystickBackground);
    w.Down(1, {stick.x, stick.y + 40});  // down on the stick (screen y grows downwards)
    w.Down(2, {800, 300});               // and fire
    EXPECT_EQ(Of(j), (Outputs{false, true, false, false, true}));
    // The two presses together give one vibration with the value 25, so one of them must stay
    // silent.
    EXPECT_EQ(w.services().vibrator->calls, std::vector<int64_t>{25});
    // The joystick's own flags are already set by the touch, but the input manager's keys follow
    // only when its frame has run.
    w.Frame();
    auto* input = w->Find("InputManager")->GetComponent<InputManager>();
    EXPECT_TRUE(input->downKey && input->fireKey);
    w.Up(2, {800, 300});
    EXPECT_EQ(Of(j), (Outputs{false, true, false, false, false}));
    // A finger that pressed fire and is lifted in the left half leaves fire held.
    w.Down(3, {700, 200});
    // Finger 3 presses fire at x = 700 and slides to 470, which counts as the left half. A release
    // acts on the half it happens in, not on the half where the finger went down: fire stays held,
    // and the directions go although finger 1 is still on the stick.
    w.Move(3, {470, 200});
    w.Up(3, {470, 200});
    EXPECT_TRUE(j.statusFire);
    EXPECT_FALSE(j.statusDown);  // ... and that release let go of the directions
    // Fire can still be let go: a fresh press lifted in the right half clears it.
    w.Down(3, {700, 200});
    w.Up(3, {700, 200});
    EXPECT_FALSE(j.statusFire);
    w.Up(1, {stick.x, stick.y + 40});
}

TEST(Joystick, KeyboardAndJoystickCombine) {
    BattleWorld w({.joystickType = 3});
    Joystick& j = StickOf(w);
    const Vec2 stick = ScreenOf(*j.joystickBackground);
    // The key and the stick give different directions on purpose. Both must show up in the input
    // manager, so neither source may overwrite the other's keys with false.
    w->input().PressKey(Key::Up);
    w.Down(1, {stick.x - 40, stick.y});
    w.Frame();
    auto* input = w->Find("InputManager")->GetComponent<InputManager>();
    EXPECT_TRUE(input->upKey);
    EXPECT_TRUE(input->leftKey);
    EXPECT_FALSE(input->downKey || input->rightKey || input->fireKey);
    // The menu must hold this same joystick object, because it is the one the menu hides and shows
    // around a pause.
    EXPECT_EQ(w->FindWithTag("GameManager")->GetComponent<ClassicMenuInGame>()->activeJoystick.Get(), &j.gameObject());
}

TEST(Joystick, SizeAndOpacityComeFromTheSettingsAndAHiddenJoystickStillWorks) {
    // Opacity 0 together with a large size shows that the two settings act independently: the pad
    // is 120 * 1.25 = 150 wide though nothing of it can be seen.
    BattleWorld w({.joystickType = 2, .joystickSize = 1.25f, .joystickAppearance = 0});
    Joystick& j = StickOf(w);
    EXPECT_FLOAT_EQ(j.joystickBackground->GetComponent<RectTransform>()->size.x, 120 * 1.25f);
    EXPECT_FLOAT_EQ(j.joystickKnob4->GetComponent<RectTransform>()->size.x, 40 * 1.25f);
    // The arms' distance grows with their size, from 40 to 50. If only the pictures grew, the arms
    // would crowd together at the hub.
    EXPECT_FLOAT_EQ(j.joystickKnob->LocalPosition().y, 40 * 1.25f);  // the pad spreads out
    EXPECT_FLOAT_EQ(j.joystickKnob3->LocalPosition().x, -40 * 1.25f);
    EXPECT_EQ(j.joystickButtonImage->color.a, 0);
    EXPECT_EQ(j.joystickBackgroundImage->color.a, 0);
    for (const ObjectRef* knob : {&j.joystickKnob, &j.joystickKnob2, &j.joystickKnob3, &j.joystickKnob4})
        EXPECT_EQ((*knob)->GetComponent<UIRawImage>()->color.a, 0) << "a hidden pad shows no buttons";
    // Alpha 0 must not switch off the touch: the invisible down arm still steers.
    w.Down(1, ScreenOf(*j.joystickKnob2));
    EXPECT_TRUE(j.statusDown);
}

}  // namespace iv::test
