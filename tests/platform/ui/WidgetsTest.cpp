// Widgets seen on screen and through their events: text, image fills, toggles in groups,
// sliders under the pointer, text entry.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/UIInputField.h"
#include "platform/ui/UIRawImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "platform/ui/UiWorld.h"

namespace iv::test {

namespace {
// Counts the pixels of r that match ink exactly, so a glyph edge blended with its background would
// lower the total. The right and bottom edges are exclusive: {469, 263, 22, 14} covers x 469 to
// 490 and y 263 to 276.
int CountInk(const UiWorld& w, PixelRect r, Rgba ink) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += w.Pixel(x, y) == ink;
    return n;
}
}  // namespace

// Works by counting ink instead of comparing pictures: a count inside the expected box fixes the
// place, the same count over the whole screen rules out strays, and a count that grows with the
// square of the glyph scale fixes the size.
TEST(Widgets, TextIsDrawnInsideItsRectInItsColourAndOverTheWorld) {
    UiWorld w;
    w.MainCamera();
    w.SpriteAt("blue", {0, -13, 0}, {20, 10});  // world behind the canvas
    GameObject& canvas = w.NewCanvas();
    GameObject& label = w.engine.CreateObject("Label", &canvas);
    label.AddComponent<RectTransform>().size = {200, 40};
    auto& text = label.AddComponent<UIText>();
    text.text = "HI";
    text.color = Color::FromBytes(255, 255, 0);
    w.Frame();
    // Canvas centre (480, 270); "HI" at scale 2 is 22 x 14 pixels, centred.
    PixelRect box{469, 263, 22, 14};
    EXPECT_EQ(CountInk(w, box, {255, 255, 0, 255}),
              4 * (17 + 11));  // 'H' has 17 pixels of ink, 'I' 11, each 2 x 2 at scale 2
    // The whole 960 x 540 screen holds the same 112 pixels as the box, so no ink falls outside it.
    EXPECT_EQ(CountInk(w, {0, 0, 960, 540}, {255, 255, 0, 255}), 4 * (17 + 11));
    // This point lies 8 pixels above the text box but inside the label's rect, so the label must
    // not paint over the world where it has no glyphs.
    EXPECT_EQ(w.Pixel(470, 255), kBlue);
    text.alignment = TextAlign::Left;
    text.verticalAlignment = VerticalAlign::Top;
    w.Frame();
    // The 200 x 40 rect centred on (480, 270) starts at (380, 250), which is where top-left text
    // must begin.
    EXPECT_EQ(CountInk(w, {380, 250, 22, 14}, {255, 255, 0, 255}), 4 * (17 + 11));

    // A scaled label (a pulse tweening its scale) draws bigger glyphs; scaled to nothing, none.
    text.alignment = TextAlign::Center;
    text.verticalAlignment = VerticalAlign::Middle;
    label.SetLocalScale({2, 2});
    w.Frame();
    // Text scale 2 times object scale 2 makes each ink pixel 4 x 4, hence 16 for each of the 28.
    EXPECT_EQ(CountInk(w, {0, 0, 960, 540}, {255, 255, 0, 255}), 16 * (17 + 11));
    label.SetLocalScale({1.4f, 1.4f});  // 2 x 1.4 rounds to 3
    w.Frame();
    EXPECT_EQ(CountInk(w, {0, 0, 960, 540}, {255, 255, 0, 255}), 9 * (17 + 11));
    label.SetLocalScale({0, 0});
    w.Frame();
    EXPECT_EQ(CountInk(w, {0, 0, 960, 540}, {255, 255, 0, 255}), 0);
}

TEST(Widgets, EachChangeOfTheTreeShowsInTheNextFrame) {
    // The canvas keeps its walk of the widgets between frames: each way the tree can change
    // must still reach the screen.
    UiWorld w;
    w.MainCamera();
    GameObject& canvas = w.NewCanvas();
    GameObject& left = w.Block(canvas, "Left", {-100, 0}, {20, 20}, Color::FromBytes(255, 0, 0));
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    w.Frame();
    // Sampled in a corner no block reaches, so the checks below need not know the clear colour.
    const Rgba background = w.Pixel(5, 5);
    // Canvas x -100 is screen x 480 - 100 = 380, the middle of the 20 pixel block.
    EXPECT_EQ(w.Pixel(380, 270), red);
    left.SetActive(false);  // switched off
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), background);
    left.SetActive(true);
    GameObject& right = w.Block(canvas, "Right", {100, 0}, {20, 20}, Color::FromBytes(0, 255, 0));  // made
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), red);
    EXPECT_EQ(w.Pixel(580, 270), green);
    right.GetComponent<UIRawImage>()->SetEnabled(false);  // its widget switched off
    w.Frame();
    EXPECT_EQ(w.Pixel(580, 270), background);
    right.GetComponent<UIRawImage>()->SetEnabled(true);
    // Reparenting must keep the place on screen: with Left at -100 and Right at 100, Right ends up
    // 200 to the right of its new parent. Moving Left to -200 then has to carry Right to 0, which
    // is screen x 480.
    right.SetParent(&left);  // moved under the other, which it now follows
    w.Frame();
    EXPECT_EQ(w.Pixel(580, 270), green);
    left.SetLocalPosition({-200, 0, 0});  // moved with its parent
    w.Frame();
    EXPECT_EQ(w.Pixel(280, 270), red);
    EXPECT_EQ(w.Pixel(580, 270), background);
    EXPECT_EQ(w.Pixel(480, 270), green);
    w.engine.Destroy(right);  // removed at the end of the frame
    // Two frames, because the object goes only at the end of the first one; the second is the one
    // that must be drawn without it.
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Pixel(480, 270), background);
    left.AddComponent<UIRawImage>();  // a second widget added: white over red
    w.Frame();
    EXPECT_EQ(w.Pixel(280, 270), (Rgba{255, 255, 255, 255}));
}

TEST(Widgets, ChangesDeepInACanvasAndAcrossCanvasesShowInTheNextFrame) {
    // A canvas keeps its walk while its own tree stands, whatever comes and goes elsewhere: a
    // change far down its tree, or an object passed from one tree to another, must still show.
    UiWorld w;
    w.MainCamera();
    GameObject& first = w.NewCanvas();
    GameObject& second = w.NewCanvas();
    GameObject& panel = w.Block(first, "Panel", {-100, 0}, {40, 40}, Color::FromBytes(255, 0, 0));
    GameObject& other = w.Block(second, "Other", {100, 0}, {40, 40}, Color::FromBytes(0, 0, 255));
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    w.Frame();
    const Rgba background = w.Pixel(5, 5);
    GameObject& loose = w.engine.CreateObject("Loose");  // outside every canvas
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), red);
    GameObject& deep = w.Block(panel, "Deep", {0, 0}, {10, 10}, Color::FromBytes(0, 255, 0));  // a grandchild made
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), green);
    deep.SetActive(false);
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), red);
    deep.SetActive(true);
    deep.SetParent(&other, false);  // passed to the other canvas: it leaves the first one's walk
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), red);
    EXPECT_EQ(w.Pixel(580, 270), green);
    loose.AddComponent<RectTransform>().size = {20, 20};
    loose.AddComponent<UIRawImage>().color = Color::FromBytes(0, 255, 0);
    loose.SetParent(&panel, false);  // brought in from outside, widgets and all
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), green);
    w.engine.Destroy(loose);
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Pixel(380, 270), red);
    w.engine.Destroy(*deep.GetComponent<UIRawImage>());  // its widget removed, the object stays
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Pixel(580, 270), blue);
    w.Block(deep, "Deeper", {0, 0}, {6, 6}, Color::FromBytes(255, 0, 0));  // made under a widgetless one
    w.Frame();
    EXPECT_EQ(w.Pixel(580, 270), red);
    EXPECT_EQ(w.Pixel(5, 5), background);
}

TEST(Widgets, AnImageShowsEachChangeOfItsPictureRectangleAndColour) {
    // An image keeps what the painter worked out for it while nothing it draws from changes.
    UiWorld w;
    w.MainCamera();
    GameObject& canvas = w.NewCanvas();
    GameObject& o = w.engine.CreateObject("Image", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    rect.size = {20, 20};
    auto& image = o.AddComponent<UIImage>();
    image.sprite = w.render.sprites().Find("red");
    w.Frame();
    const Rgba background = w.Pixel(5, 5);
    EXPECT_EQ(w.Pixel(480, 270), kRed);
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 at;  // a screen point from the centre, y down
        Rgba seen;
    };
    const Step steps[] = {
        {"picture", [&] { image.sprite = w.render.sprites().Find("blue"); }, {0, 0}, kBlue},
        {"no picture", [&] { image.sprite = nullptr; }, {0, 0}, Rgba{255, 255, 255, 255}},
        {"colour", [&] { image.color = Color::FromBytes(0, 255, 0); }, {0, 0}, Rgba{0, 255, 0, 255}},
        {"tint", [&] { image.SetTint(Color::Black()); }, {0, 0}, Rgba{0, 0, 0, 255}},
        {"no tint", [&] { image.SetTint(Color::White()); }, {0, 0}, Rgba{0, 255, 0, 255}},
        {"picture back, white",
         [&] { image.sprite = w.render.sprites().Find("red"), image.color = Color::White(); },
         {0, 0},
         kRed},
        {"wider",
         [&] {
             rect.size = {60, 20};
         },
         {25, 0},
         kRed},
        {"moved",
         [&] {
             o.SetLocalPosition({100, 0, 0});
         },
         {25, 0},
         background},
        {"moved, seen there", [] {}, {125, 0}, kRed},
        {"see-through",
         [&] {
             image.color = Color{1, 1, 1, 0};
         },
         {125, 0},
         background},
    };
    for (const Step& step : steps) {
        step.change();
        w.Frame();
        EXPECT_EQ(w.Pixel(480 + static_cast<int>(step.at.x), 270 + static_cast<int>(step.at.y)), step.seen)
            << step.what;
    }
}

// Each case probes one point inside the filled part and one outside it, in a fresh world, so no
// fill state carries over from the case before.
TEST(Widgets, ImageFillShowsOnlyItsPart) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        // Here y grows downwards, unlike block positions: {0, 10} is below the centre.
        Vec2 shownAt, hiddenAt;  // offsets from the image centre, screen pixels
    };
    // The image spans -50 to 50 around its centre. Horizontal from origin 0 at 0.25 fills -50 to
    // -25, so -40 shows and -20 does not; origin 1 fills from the right. Vertical origin 0 fills
    // from the bottom. With FillMethod::None the amount is ignored: at 0 the image still shows
    // whole, and the hidden point simply lies beyond its edge.
    for (const Case& c : {Case{FillMethod::Horizontal, 0, 0.25f, {-40, 0}, {-20, 0}},
                          Case{FillMethod::Horizontal, 1, 0.5f, {10, 0}, {-10, 0}},
                          Case{FillMethod::Vertical, 0, 0.5f, {0, 10}, {0, -10}},
                          Case{FillMethod::Vertical, 1, 0.5f, {0, -10}, {0, 10}},
                          // clockwise from the bottom: a quarter covers the bottom-left quadrant
                          Case{FillMethod::Radial360, 0, 0.25f, {-20, 20}, {20, 20}},
                          Case{FillMethod::Radial360, 0, 0.75f, {20, -20}, {20, 20}},
                          Case{FillMethod::None, 0, 0.0f, {40, 40}, {60, 60}}}) {
        UiWorld w;
        GameObject& canvas = w.NewCanvas();
        GameObject& o = w.engine.CreateObject("Image", &canvas);
        o.AddComponent<RectTransform>().size = {100, 100};
        auto& image = o.AddComponent<UIImage>();
        image.sprite = w.render.sprites().Find("red");
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        w.Frame();
        EXPECT_EQ(w.Pixel(480 + int(c.shownAt.x), 270 + int(c.shownAt.y)), kRed) << int(c.method) << " " << c.amount;
        EXPECT_EQ(w.Pixel(480 + int(c.hiddenAt.x), 270 + int(c.hiddenAt.y)), (Rgba{0, 0, 0, 255}))
            << int(c.method) << " " << c.amount;
    }
}

// Every picture has one flat colour, so a single pixel at the centre tells which of them was
// drawn.
TEST(Widgets, ARawImageDrawsThePictureMadeForItsSizeAndStretchesItsTextureOtherwise) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& o = w.engine.CreateObject("Control", &canvas);
    auto& rt = o.AddComponent<RectTransform>();
    auto& image = o.AddComponent<UIRawImage>();
    auto plain = [](const char* name, int size, Rgba colour) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->width = s->height = size;
        s->pixels.assign(static_cast<size_t>(size * size), colour);
        return SpritePtr(s);
    };
    image.texture = plain("one", 8, kRed);
    image.sizeVariants = {plain("small", 6, Rgba{0, 0, 255, 255}), plain("large", 10, Rgba{0, 255, 0, 255})};
    // Sizes 6 and 10 have a variant of exactly that size. 8 is the texture's own size, and 12
    // matches nothing, so the 8 pixel texture is stretched instead of the nearer 10 pixel variant.
    for (auto [size, colour] :
         {std::pair<int, Rgba>{6, {0, 0, 255, 255}}, {10, {0, 255, 0, 255}}, {8, kRed}, {12, kRed}}) {
        // The same image is resized between frames, so the picture has to be chosen again after
        // each change.
        rt.size = {static_cast<float>(size), static_cast<float>(size)};
        w.Frame();
        EXPECT_EQ(w.Pixel(480, 270), colour) << size;
        EXPECT_EQ(image.PictureFor(size, size)->width, size == 12 ? 8 : size);
    }
}

TEST(Widgets, ToggleGroupKeepsExactlyOneOnAndTellsTheListeners) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    // The group is a sibling of the toggles, not their parent; they join it through their group
    // pointer.
    auto& group = w.engine.CreateObject("Group", &canvas).AddComponent<UIToggleGroup>();
    std::vector<UIToggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = w.Block(canvas, "t" + std::to_string(i + 1), {-100.0f + 100 * i, 0}, {80, 40});
        GameObject& check = w.Block(o, "check", {0, 0}, {20, 20}, Color::FromBytes(0, 255, 0));
        auto& t = o.AddComponent<UIToggle>();
        t.group = &group;
        t.graphic = check.GetComponent<UIRawImage>();
        // i is captured by value because the listener outlives the loop iteration; heard is
        // shared, so it records the order across toggles.
        t.onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back(std::to_string(i + 1) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[1]->SetIsOn(true);  // as a settings panel fills itself: listeners hear it
    w.Frame();
    EXPECT_EQ(w.Pixel(480, 270), kGreen);
    EXPECT_NE(w.Pixel(380, 270), kGreen);
    // 15 pixels above the centre is inside the 80 x 40 toggle but outside its 20 x 20 check mark,
    // so the press lands on the toggle's own block.
    w.Tap(0, UiWorld::Screen({-100, 15}));  // click the first toggle
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[1]->IsOn());
    w.Tap(0, UiWorld::Screen({-100, 15}));  // the one that is on cannot be switched off in the group
    EXPECT_TRUE(toggles[0]->IsOn());
    // The toggle being switched off reports before the one replacing it, and the second tap on the
    // first toggle adds nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"2+", "2-", "1+"}));
    EXPECT_EQ(w.Pixel(380, 270), kGreen);
    EXPECT_NE(w.Pixel(480, 270), kGreen);
    group.allowSwitchOff = true;
    w.Tap(0, UiWorld::Screen({-100, 15}));
    EXPECT_FALSE(toggles[0]->IsOn());
}

// The slider spans canvas x -100 to 100, and its value follows the pointer's share of that width
// over the range -80 to 0. At x 50 the share is 150 / 200 = 0.75, giving -80 + 0.75 * 80 = -20.
TEST(Widgets, SliderFollowsThePointerAndMovesItsFill) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& o = w.Block(canvas, "Slider", {0, 0}, {200, 20}, Color::FromBytes(60, 60, 60));
    // The fill has no size of its own; the width checked at the end comes from the slider driving
    // this rect.
    GameObject& fill = w.Block(o, "Fill", {0, 0}, {0, 0}, Color::FromBytes(0, 255, 0));
    auto& s = o.AddComponent<UISlider>();
    s.minValue = -80;
    s.maxValue = 0;
    s.fillRect = fill.GetComponent<RectTransform>();
    fill.GetComponent<RectTransform>()->anchorMin = {0, 0};
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    w.Down(0, UiWorld::Screen({50, 0}));  // three quarters along
    EXPECT_FLOAT_EQ(s.Value(), -20);
    w.Move(0, UiWorld::Screen({-300, 0}));  // far past the left end: clamped
    EXPECT_FLOAT_EQ(s.Value(), -80);
    // Far above the slider, yet the drag that began on it still counts: only x matters, and 50 /
    // 200 = 0.25 gives -60.
    w.Move(0, UiWorld::Screen({-50, 200}));
    w.Up(0, UiWorld::Screen({-50, 200}));
    EXPECT_FLOAT_EQ(s.Value(), -60);
    // The release at the same point changes no value, so it is not reported.
    EXPECT_EQ(heard, (std::vector<float>{-20, -80, -60}));
    // A quarter of 200 pixels reaches from screen x 380 to 430, so 400 is filled and 460 is not.
    EXPECT_EQ(w.Pixel(400, 270), kGreen);  // fill covers the first quarter
    EXPECT_NE(w.Pixel(460, 270), kGreen);
}

TEST(Widgets, InputFieldTakesPrintableTextUpToItsLimit) {
    UiWorld w;
    GameObject& canvas = w.NewCanvas();
    GameObject& o = w.Block(canvas, "Nick", {0, 0}, {300, 40});
    GameObject& label = w.engine.CreateObject("Text", &o);
    label.AddComponent<RectTransform>().size = {300, 40};
    auto& shown = label.AddComponent<UIText>();
    auto& field = o.AddComponent<UIInputField>();
    field.characterLimit = 8;
    field.textComponent = &shown;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    // Text set by code is filtered like typed text: the tab is dropped, leaving five characters.
    field.SetText("Ann\tie");
    EXPECT_EQ(field.Text(), "Annie");
    w.Tap(0, UiWorld::Screen({0, 0}));
    EXPECT_TRUE(field.IsFocused());
    // The control byte and the two bytes of a non-ASCII letter are dropped and take no room. The
    // five characters present plus "-", "X" and the space reach the limit of 8, so "Y!Z" is cut
    // off.
    w.engine.input().text = "-\x01\xc3\xa9X Y!Z";
    w.Frame();
    EXPECT_EQ(field.Text(), "Annie-X ");
    // The trailing underscore marks editing in the label only; it is neither part of Text() nor
    // counted against the limit, which is already full here.
    EXPECT_EQ(shown.text, "Annie-X _");
    w.engine.input().PressKey(Key::Backspace);
    w.Frame();
    w.engine.input().ReleaseKey(Key::Backspace);
    EXPECT_EQ(field.Text(), "Annie-X");
    w.Key(Key::Left);  // the field keeps sideways keys while typing
    EXPECT_EQ(w.events.currentSelectedGameObject(), &o);
    w.Key(Key::Enter);
    EXPECT_FALSE(field.IsFocused());
    // Heard once, with the final text: neither SetText nor the typing and erasing before Enter
    // counts as an end of editing.
    EXPECT_EQ(ended, (std::vector<std::string>{"Annie-X"}));
    w.engine.input().text = "Q";
    w.Frame();
    EXPECT_EQ(field.Text(), "Annie-X");  // not editing: typing is ignored
    EXPECT_EQ(shown.text, "Annie-X");
}

}  // namespace iv::test
