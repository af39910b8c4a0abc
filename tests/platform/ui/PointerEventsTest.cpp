// Pointer events: the topmost target takes them, drags stay with their widget, fingers are
// independent, enter / exit follow the pointer, and screen points convert to widget space.
#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventTrigger.h"
#include "platform/ui/UiWorld.h"

namespace iv::test {

// Two overlapping buttons: a click on the overlap goes to the one drawn on top only.
TEST(PointerEvents, TheTopmostRaycastTargetTakesTheClick) {
    struct Case {
        const char* what;
        std::function<void(UiWorld&, GameObject& under, GameObject& over)> setup;
        Vec2 at;
        const char* clicked;
    };
    const std::vector<Case> cases = {
        {"overlap", [](UiWorld&, GameObject&, GameObject&) {}, {20, 0}, "over"},
        {"only the lower one there", [](UiWorld&, GameObject&, GameObject&) {}, {-40, 0}, "under"},
        {"upper ignores pointers",
         [](UiWorld&, GameObject&, GameObject& o) { o.GetComponent<UIRawImage>()->raycastTarget = false; },
         {20, 0},
         "under"},
        {"upper invisible still catches",
         [](UiWorld&, GameObject&, GameObject& o) { o.GetComponent<UIRawImage>()->color.a = 0; },
         {20, 0},
         "over"},
        {"upper hidden", [](UiWorld&, GameObject&, GameObject& o) { o.SetActive(false); }, {20, 0}, "under"},
        {"lower on a canvas sorted above",
         [](UiWorld& w, GameObject& u, GameObject&) { u.SetParent(&w.NewCanvas(5), false); },
         {20, 0},
         "under"},
    };
    for (auto& c : cases) {
        UiWorld w;
        GameObject& canvas = w.NewCanvas();
        GameObject& under = w.Block(canvas, "under", {0, 0}, {100, 60});
        GameObject& over = w.Block(canvas, "over", {40, 0}, {100, 60});
        std::string clicked = "none";
        for (GameObject* o : {&under, &over})
            o->AddComponent<UIButton>().onClick.AddListener([&clicked, o] { clicked = o->name; });
        c.setup(w, under, over);
        w.Tap(1, UiWorld::Screen(c.at));
        EXPECT_EQ(clicked, c.clicked) << c.what;
    }
}

TEST(PointerEvents, EventsGoUpToTheNearestAncestorThatTakesThem) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    w.Record(canvas);
    GameObject& area = w.Block(canvas, "area", {-200, 0}, {300, 300});
    // A trigger that only listens for exits must not swallow presses meant for the canvas.
    int exits = 0;
    area.AddComponent<UIEventTrigger>().onPointerExit.AddListener([&](const PointerEventData&) { ++exits; });
    w.Down(3, UiWorld::Screen({-200, 0}));
    EXPECT_EQ(w.Log(), "Canvas enter 3, Canvas down 3");
    EXPECT_EQ(w.events.Pointer(3)->pointerCurrentRaycast.Get(), &area);
    w.Up(3, UiWorld::Screen({-200, 0}));
    EXPECT_EQ(w.Log(), "Canvas up 3, Canvas click 3, Canvas exit 3");
    EXPECT_EQ(exits, 1);
}

// Press on the stick area, slide over the fire button and off every widget: the stick keeps
// getting the drags and the release; the fire button hears nothing but enter / exit.
TEST(PointerEvents, ADragNeverLosesItsWidget) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    auto& stick = w.Record(w.Block(canvas, "stick", {-300, 0}, {200, 200}));
    w.Record(w.Block(canvas, "fire", {300, 0}, {200, 200}));
    w.Down(0, UiWorld::Screen({-300, 0}));
    w.Move(0, UiWorld::Screen({300, 10}));
    w.Move(0, UiWorld::Screen({0, 250}));
    w.Up(0, UiWorld::Screen({0, 250}));
    EXPECT_EQ(
        w.Log(),
        "stick enter 0, stick down 0, stick exit 0, fire enter 0, stick drag 0, fire exit 0, stick drag 0, stick up 0");
    ASSERT_EQ(stick.received.size(), 6u);
    const PointerEventData& drag = stick.received[3];
    EXPECT_EQ(drag.position, UiWorld::Screen({300, 10}));
    EXPECT_EQ(drag.pressPosition, UiWorld::Screen({-300, 0}));
    EXPECT_EQ(drag.delta, (Vec2{600, -10}));
    EXPECT_EQ(drag.pointerCurrentRaycast.Get(), w.engine.Find("fire"));
}

// Two fingers, one in each half: lifting the right one releases only the right one, and the
// left one keeps dragging its own widget.
TEST(PointerEvents, OneFingerReleasingNeverReleasesAnother) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    w.Record(w.Block(canvas, "left", {-240, 0}, {480, 540}));
    w.Record(w.Block(canvas, "right", {240, 0}, {480, 540}));
    w.Down(1, {100, 300});
    w.Down(2, {800, 300});
    w.Log();
    w.Up(2, {800, 300});
    EXPECT_EQ(w.Log(), "right up 2, right click 2, right exit 2");
    w.Move(1, {120, 280});
    EXPECT_EQ(w.Log(), "left drag 1");
    // A finger that went down on the right and is lifted over the left half still releases on
    // the right widget, with its real position.
    w.Down(2, {800, 300});
    w.Move(2, {200, 300});
    w.Log();
    w.Up(2, {200, 300});
    EXPECT_EQ(w.Log(), "right up 2, left exit 2");
    EXPECT_TRUE(w.engine.input().FindPointer(1)->down);
    EXPECT_TRUE(w.events.Pointer(1)->pointerPress.Get() == w.engine.Find("left"));
    // Both fingers pressed and lifted in one frame each get their own events.
    w.engine.input().PointerUp(1, 120, 280);
    w.engine.input().PointerDown(3, 900, 10);
    w.engine.input().PointerUp(3, 900, 10);
    w.Frame();
    EXPECT_EQ(
        w.Log(),
        "left up 1, left click 1, left exit 1, right enter 3, right down 3, right up 3, right click 3, right exit 3");
}

TEST(PointerEvents, MouseHoverEntersAndExitsParentsOnlyWhenLeavingThem) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& panel = w.Record(w.Block(canvas, "panel", {0, 0}, {400, 200})).gameObject();
    w.Record(w.Block(panel, "button", {0, 0}, {100, 50}));
    w.Move(-1, UiWorld::Screen({-150, 0}));
    w.Move(-1, UiWorld::Screen({0, 0}));
    w.Move(-1, UiWorld::Screen({-150, 0}));
    w.Move(-1, UiWorld::Screen({0, 200}));
    EXPECT_EQ(w.Log(), "panel enter -1, button enter -1, button exit -1, panel exit -1");
}

TEST(PointerEvents, HiddenWidgetsGetNoEvents) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& pad = w.Record(w.Block(canvas, "pad", {0, 0}, {200, 200})).gameObject();
    w.Down(1, UiWorld::Screen({0, 0}));
    pad.SetActive(false);
    w.Move(1, UiWorld::Screen({10, 0}));
    w.Up(1, UiWorld::Screen({10, 0}));
    EXPECT_EQ(w.Log(), "pad enter 1, pad down 1");
}

TEST(PointerEvents, ScreenPointsConvertToWidgetSpace) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& area = w.Block(canvas, "area", {-240, 0}, {480, 540});
    GameObject& base = w.Block(area, "base", {50, -20}, {100, 100});
    base.SetLocalScale({2, 2});
    GameObject& corner = w.Block(canvas, "corner", {10, -10}, {40, 20});
    auto* rt = corner.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};  // top-left of the screen
    rt->pivot = {0, 1};
    GameObject& stretched = w.Block(area, "stretched", {0, 0}, {-20, -20});
    stretched.GetComponent<RectTransform>()->anchorMin = {0, 0};
    stretched.GetComponent<RectTransform>()->anchorMax = {1, 1};
    struct Case {
        GameObject* widget;
        Vec2 screen;
        Vec2 local;
    };
    for (const Case& c :
         {Case{&area, {240, 270}, {0, 0}}, Case{&area, {0, 0}, {-240, 270}}, Case{&area, {480, 540}, {240, -270}},
          Case{&base, {290, 290}, {0, 0}}, Case{&base, {390, 190}, {50, 50}},  // scaled by 2
          Case{&corner, {10, 10}, {0, 0}}, Case{&corner, {50, 30}, {40, -20}}}) {
        Vec2 local{-999, -999};
        ASSERT_TRUE(ScreenToLocal(*c.widget, c.screen, local)) << c.widget->name;
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.widget->name;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.widget->name;
    }
    EXPECT_EQ(stretched.GetComponent<RectTransform>()->RectSize(), (Vec2{460, 520}));
    EXPECT_TRUE(base.GetComponent<RectTransform>()->ContainsScreenPoint({389, 191}));
    EXPECT_FALSE(base.GetComponent<RectTransform>()->ContainsScreenPoint({391, 190}));
    base.SetLocalScale({0, 0});
    Vec2 untouched{7, 7};
    EXPECT_FALSE(ScreenToLocal(base, {290, 290}, untouched));
    EXPECT_EQ(untouched, (Vec2{7, 7}));
}

}  // namespace iv::test
