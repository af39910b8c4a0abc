// Window and finger positions land on the right logical pixel through the letterbox, and fingers
// keep small ids of their own.
#include <gtest/gtest.h>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/TouchIds.h"
#include "platform/input/InputState.h"

namespace iv {
namespace {

TEST(Letterbox, WholeScaleWhenItFillsNearlyAsWellOtherwiseExactFitWithBars) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {960, 540, {0, 0, 960, 540}},      {1920, 1080, {0, 0, 1920, 1080}},  // 2x exactly
        {1000, 1000, {20, 230, 960, 540}},                                    // 1x with bars all round
        {1280, 720, {0, 0, 1280, 720}},    // 1.33x: a whole scale would waste too much
        {1600, 1000, {0, 50, 1600, 900}},  // wider than tall: bars top and bottom
        {600, 800, {0, 231, 600, 338}},    // shrunk below 1x, bars top and bottom
    };
    for (const auto& c : cases) {
        PixelRect d = Letterbox(c.w, c.h, c.w, c.h, 960, 540).Destination();
        EXPECT_EQ(d.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(d.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(d.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(d.h, c.expected.h) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, WindowAndFingerPointsMapThroughTheBars) {
    Letterbox box(1600, 1000, 1600, 1000, 960, 540);  // picture at y 50 .. 950, 1.667x
    float x = 0, y = 0;
    EXPECT_TRUE(box.WindowToLogical(800, 500, x, y));
    EXPECT_NEAR(x, 480, 1e-3);
    EXPECT_NEAR(y, 270, 1e-3);
    EXPECT_TRUE(box.WindowToLogical(0, 50, x, y));
    EXPECT_NEAR(y, 0, 1e-3);
    // A finger normalised to the window, not to the picture: the bars must be taken off.
    EXPECT_TRUE(box.NormalizedToLogical(0.25f, 0.5f, x, y));
    EXPECT_NEAR(x, 240, 1e-2);
    EXPECT_NEAR(y, 270, 1e-2);
    EXPECT_TRUE(box.NormalizedToLogical(1.0f - 1e-6f, 0.9f, x, y));
    EXPECT_NEAR(y, (900 - 50) / (900.0 / 540), 1e-2);
    // In the top bar: outside, but clamped onto the top edge.
    EXPECT_FALSE(box.NormalizedToLogical(0.5f, 0.01f, x, y));
    EXPECT_NEAR(x, 480, 1e-2);
    EXPECT_EQ(y, 0.0f);
}

TEST(Letterbox, HighDensityOutputUsesWindowUnitsForPoints) {
    Letterbox box(960, 540, 1920, 1080, 960, 540);
    EXPECT_EQ(box.Destination().w, 1920);
    float x = 0, y = 0;
    box.WindowToLogical(480, 270, x, y);
    EXPECT_NEAR(x, 480, 1e-3);
    EXPECT_NEAR(y, 270, 1e-3);
}

TEST(TouchIds, FingersKeepSmallIdsAndReuseFreedOnes) {
    TouchIds ids;
    const int64_t device = 7, other = 9;
    const int64_t big = 0x7FFFFFFF12345678LL;
    EXPECT_EQ(ids.Acquire(device, big), 0);
    EXPECT_EQ(ids.Acquire(device, 42), 1);
    EXPECT_EQ(ids.Acquire(other, 42), 2) << "same finger number on another device is another finger";
    EXPECT_EQ(ids.Acquire(device, big), 0) << "a moving finger keeps its id";
    EXPECT_EQ(ids.Release(device, big), 0);
    EXPECT_FALSE(ids.Find(device, big));
    EXPECT_EQ(ids.Acquire(device, 5), 0) << "the lowest free id";
    EXPECT_FALSE(ids.Release(device, 1234)) << "a lift of an unknown finger";
    for (int i = 0; i < 3; ++i) EXPECT_NE(*ids.Find(i == 2 ? other : device, i == 0 ? 5 : 42), Pointer::kMouseId);
}

}  // namespace
}  // namespace iv
