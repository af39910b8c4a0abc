// Screens larger than the screen: the input gate of a canvas under a dialog, the mouse wheel, a
// finger that scrolls a list it went down on, and the pager that shows one page of many.
#include <gtest/gtest.h>

#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPager.h"
#include "platform/ui/UiWorld.h"

namespace iv::test {

namespace {

// Three pages of two buttons each ("p<page>b<n>"), 960 pixels apart, under a full-screen pager.
struct Pages {
    UiWorld w;
    GameObject* canvas;
    UIPager* pager;
    std::vector<std::string> clicks;
    explicit Pages(int pageCount = 3) {
        canvas = &w.NewCanvas();
        GameObject& view = w.Block(*canvas, "Pager", {0, 0}, {960, 540}, Color::FromBytes(0, 0, 0, 0));
        pager = &view.AddComponent<UIPager>();
        GameObject& content = w.engine.CreateObject("Content", &view);
        content.AddComponent<RectTransform>().size = {960, 540};
        pager->content = content;
        for (int p = 0; p < pageCount; ++p) {
            GameObject& page = w.engine.CreateObject("Page" + std::to_string(p), &content);
            page.SetLocalPosition({960.0f * static_cast<float>(p), 0, 0});
            page.AddComponent<RectTransform>().size = {960, 540};
            for (int b = 0; b < 2; ++b) {
                const std::string name = "p" + std::to_string(p) + "b" + std::to_string(b);
                GameObject& o = w.Block(page, name, {-100.0f + 200.0f * static_cast<float>(b), 0}, {120, 80});
                o.AddComponent<UIButton>().onClick.AddListener([this, name] { clicks.push_back(name); });
            }
        }
        w.Frame();
    }
    void Settle() { w.Seconds(1); }
    std::string Selected() {
        GameObject* s = w.events.currentSelectedGameObject();
        return s ? s->name : "none";
    }
};

}  // namespace

// A dialog switches off the raycaster of the screen under it: no clicks, no key moves onto its
// widgets and no Enter for the one still selected there; switched on again, all of it works.
TEST(InputGate, ACanvasWithItsRaycasterOffTakesNoInput) {
    UiWorld w;
    GameObject& screen = w.NewCanvas();
    auto& raycaster = screen.AddComponent<GraphicRaycaster>();
    int levelClicks = 0, yesClicks = 0;
    GameObject& level = w.Block(screen, "Level", {-200, 0}, {100, 60});
    level.AddComponent<UIButton>().onClick.AddListener([&] { ++levelClicks; });
    GameObject& dialog = w.NewCanvas(5);
    GameObject& yes = w.Block(dialog, "Yes", {200, 0}, {100, 60});
    yes.AddComponent<UIButton>().onClick.AddListener([&] { ++yesClicks; });

    w.events.SetSelectedGameObject(&level);
    raycaster.SetEnabled(false);
    w.Tap(1, UiWorld::Screen({-200, 0}));
    w.Key(Key::Enter);
    EXPECT_EQ(levelClicks, 0);
    w.Key(Key::Left);  // the selection can only go where input reaches
    EXPECT_EQ(w.events.currentSelectedGameObject(), &yes);
    w.Key(Key::Enter);
    EXPECT_EQ(yesClicks, 1);

    raycaster.SetEnabled(true);
    w.Tap(1, UiWorld::Screen({-200, 0}));
    EXPECT_EQ(levelClicks, 1);
    EXPECT_TRUE(GraphicRaycaster::InputReaches(level));
}

// A press on a button inside a swipeable list: a finger that wanders a little still clicks; one
// that moves the list lets the button go (it hears its pointer-up) and clicks nothing.
TEST(InputGate, ADragOfTheListCancelsTheClickOfItsButton) {
    for (float distance : {6.0f, 40.0f}) {
        Pages pages;
        Vec2 at = UiWorld::Screen({-100, 0});
        pages.w.Down(1, at);
        pages.w.Move(1, {at.x - distance, at.y});
        auto* button = pages.w.engine.Find("p0b0")->GetComponent<UIButton>();
        EXPECT_EQ(button->IsPressed(), distance < 10) << distance;
        pages.w.Up(1, {at.x - distance, at.y});
        EXPECT_EQ(pages.clicks.size(), distance < 10 ? 1u : 0u) << distance;
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST(Pager, TheWheelFlipsAPageANotchWhereverItTurns) {
    Pages pages;
    auto& in = pages.w.engine.input();
    // No mouse yet: the wheel goes to the selection's pager.
    pages.w.events.SetSelectedGameObject(pages.w.engine.Find("p0b1"));
    in.wheel = -1;
    pages.w.Frame();
    EXPECT_EQ(pages.pager->Page(), 1);
    EXPECT_EQ(pages.Selected(), "p1b0") << "the keys go on on the page in view";
    // With a mouse over the pager; up goes back, and the first and last pages hold.
    in.PointerMove(Pointer::kMouseId, 480, 100);
    for (float notch : {-1.0f, -1.0f, -1.0f, 1.0f}) {
        in.wheel = notch;
        pages.w.Frame();
    }
    EXPECT_EQ(pages.pager->Page(), 1);
    pages.Settle();
    EXPECT_FLOAT_EQ(pages.w.engine.Find("Content")->LocalPosition().x, -960);
    // A dialog over the screen keeps the wheel for itself.
    pages.canvas->AddComponent<GraphicRaycaster>().SetEnabled(false);
    in.wheel = -1;
    pages.w.Frame();
    EXPECT_EQ(pages.pager->Page(), 1);
}

TEST(Pager, ASwipeFlipsWhenItWentFarEnoughAndSpringsBackWhenNot) {
    struct Case {
        float dx;
        int page;
    };
    for (const Case& c : {Case{-60, 0}, Case{-300, 1}, Case{300, 0}, Case{-1200, 1}}) {
        Pages pages;
        if (c.dx > 0) pages.pager->SetPage(1, false);
        const int start = pages.pager->Page();
        Vec2 at = UiWorld::Screen({0, 150});  // between the buttons
        pages.w.Down(1, at);
        for (int step = 1; step <= 4; ++step) pages.w.Move(1, {at.x + c.dx * static_cast<float>(step) / 4, at.y});
        pages.w.Up(1, {at.x + c.dx, at.y});
        const int expected = c.dx > 0 ? start - 1 : c.page;
        EXPECT_EQ(pages.pager->Page(), expected) << c.dx;
        pages.Settle();
        EXPECT_FLOAT_EQ(pages.pager->Offset(), 960.0f * static_cast<float>(expected)) << c.dx;
        EXPECT_TRUE(pages.clicks.empty());
    }
}

TEST(Pager, KeysAndThePadReachEveryPage) {
    Pages pages;
    pages.w.events.SetSelectedGameObject(pages.w.engine.Find("p0b0"));
    pages.w.Key(Key::Right);
    pages.w.Key(Key::Right);  // off the edge of page 0 onto page 1
    EXPECT_EQ(pages.Selected(), "p1b0");
    EXPECT_EQ(pages.pager->Page(), 1);
    pages.w.engine.input().PressPad(PadButton::RightShoulder);
    pages.w.Frame();
    pages.w.engine.input().ReleasePad(PadButton::RightShoulder);
    EXPECT_EQ(pages.pager->Page(), 2);
    EXPECT_EQ(pages.Selected(), "p2b0");
    pages.Settle();
    pages.w.Key(Key::Enter);
    EXPECT_EQ(pages.clicks, std::vector<std::string>{"p2b0"});
}

// The screen opens on the page of what it selects first, without sliding there.
TEST(Pager, TheFirstPageShownIsShownAtOnce) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& view = w.Block(canvas, "Pager", {0, 0}, {960, 540}, Color::FromBytes(0, 0, 0, 0));
    auto& pager = view.AddComponent<UIPager>();
    GameObject& content = w.engine.CreateObject("Content", &view);
    pager.content = content;
    for (int p = 0; p < 3; ++p) {
        GameObject& page = w.engine.CreateObject("Page", &content);
        page.SetLocalPosition({960.0f * static_cast<float>(p), 0, 0});
        w.Block(page, "b" + std::to_string(p), {0, 0}, {100, 60}).AddComponent<UIButton>();
    }
    w.events.SetSelectedGameObject(w.engine.Find("b2"));
    w.Frame();
    EXPECT_EQ(pager.Page(), 2);
    EXPECT_FLOAT_EQ(content.LocalPosition().x, -1920);
}

}  // namespace iv::test
