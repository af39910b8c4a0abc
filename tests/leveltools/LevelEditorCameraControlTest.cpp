// The level editor's cameras: the overview until the first right-click, then the working camera
// for good, panned by the middle button and zoomed by the wheel about the cursor.
#include <gtest/gtest.h>

#include "leveltools/EditorRig.h"

namespace iv::test {
namespace {

Vec2 UnderMouse(EditorRig& r) { return r.cameras().MapPointUnderMouse(); }

// Compares with a small tolerance, because the points pass through float conversions between
// screen and map.
void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// Checks both the enabled flags and Camera::Main, since the two have to change over together.
TEST(LevelEditorCameraControl, TheFirstRightClickSwitchesToTheWorkingCameraForGood) {
    EditorRig r;
    Camera& overview = *r.cameras().globalCamera;
    EXPECT_TRUE(overview.enabled());
    EXPECT_FALSE(r.working().enabled());
    EXPECT_EQ(Camera::Main(r.g.t.engine()), &overview);

    r.Click(MouseButton::Left, {5, -5});
    r.Click(MouseButton::Middle, {5, -5});
    EXPECT_FALSE(r.working().enabled()) << "only the right button switches";

    r.SwitchToWorkingView();
    EXPECT_TRUE(r.working().enabled());
    EXPECT_FALSE(overview.enabled());
    EXPECT_EQ(Camera::Main(r.g.t.engine()), &r.working());
    r.SwitchToWorkingView();
    EXPECT_TRUE(r.working().enabled()) << "no click switches back";
    EXPECT_FALSE(overview.enabled());
}

// Grabs a point, moves the mouse in ten equal steps and checks after each frame, so that drift
// building up over a drag would show as well as a wrong end position.
TEST(LevelEditorCameraControl, MiddleDragKeepsTheGrabbedPointUnderTheCursor) {
    EditorRig r;
    r.SwitchToWorkingView();
    const Vec3 before = r.working().Position();
    r.g.t->input().MouseDown(MouseButton::Middle, 300, 200);
    r.Frame();
    // Read after the frame that saw the press, so this is the point the camera control grabbed.
    const Vec2 grabbed = UnderMouse(r);
    for (int i = 1; i <= 10; ++i) {
        r.g.t->input().PointerMove(Pointer::kMouseId, 300.0f + 9.0f * static_cast<float>(i),
                                   200.0f + 4.5f * static_cast<float>(i));
        r.Frame();
        ExpectNear(UnderMouse(r), grabbed, "the grabbed point follows the mouse");
    }
    // The release is at the last pointer position, (300 + 90, 200 + 45), so it adds no movement of
    // its own.
    r.g.t->input().MouseUp(MouseButton::Middle, 390, 245);
    r.Frame();
    const float ppu = r.working().pixelsPerUnit;
    // The camera moves against the mouse: 90 pixels to the right shift it left by 90 / ppu units.
    EXPECT_NEAR(r.working().Position().x, before.x - 90 / ppu, 1e-3);
    EXPECT_NEAR(r.working().Position().y, before.y + 45 / ppu, 1e-3) << "screen y runs down, the map's up";
    EXPECT_EQ(r.working().Position().z, before.z);
}

// A fresh rig for each case keeps one zoom from affecting the next. Keeping the point under the
// cursor means the camera has to move as well as change size.
TEST(LevelEditorCameraControl, AWheelStepZoomsAboutTheCursorUnlessTheSizeWouldFallTo1) {
    struct Case {
        float size;
        float notches;
        float expected;
    };
    // One notch reads 0.1 on the zoom's axis: the size changes by 20 x 0.1 = 2 a notch.
    const Case cases[] = {{5, 1, 3}, {3, 1, 3}, {3, -1, 5}, {15, -2, 19}, {2.5f, 1, 2.5f}};
    for (const Case& c : cases) {
        EditorRig r;
        r.SwitchToWorkingView();
        r.working().SetOrthographicSize(c.size);
        r.g.t->input().PointerMove(Pointer::kMouseId, 200, 400);
        // This frame lets the editor see the new size and mouse position before the reference
        // values are taken.
        r.Frame();
        const Vec2 before = UnderMouse(r);
        const Vec3 cameraBefore = r.working().Position();
        r.g.t->input().wheel = c.notches;
        r.Frame();
        EXPECT_NEAR(r.working().OrthographicSize(), c.expected, 1e-4) << "size " << c.size << ", " << c.notches;
        ExpectNear(UnderMouse(r), before, "the point under the cursor stays");
        if (c.expected == c.size) {
            EXPECT_EQ(r.working().Position(), cameraBefore) << "a refused step moves nothing";
            EXPECT_EQ(r.cameras().startPos, before) << "but it still grabs the point";
        }
    }
}

// The comparisons are exact on purpose: with the overview on, neither the middle drag nor the
// wheel may touch the working camera at all.
TEST(LevelEditorCameraControl, TheHiddenWorkingCameraIsNeitherPannedNorZoomed) {
    EditorRig r;
    const Vec3 at = r.working().Position();
    const float size = r.working().OrthographicSize();
    r.g.t->input().MouseDown(MouseButton::Middle, 300, 200);
    r.Frame();
    r.g.t->input().PointerMove(Pointer::kMouseId, 400, 300);
    r.g.t->input().wheel = 1;
    r.Frame();
    EXPECT_EQ(r.working().Position(), at);
    EXPECT_EQ(r.working().OrthographicSize(), size);
}

}  // namespace
}  // namespace iv::test
