// Keyboard and pad selection: moves go to the nearest widget in that direction, never skip
// one and never trap the selection; Enter and pad A press the selected widget.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UiWorld.h"

namespace iv::test {

namespace {
struct Menu {
    UiWorld w;
    GameObject* canvas;
    std::map<std::string, int> presses;
    Menu() { canvas = &w.NewCanvas(); }
    UIButton& Button(const std::string& name, Vec2 at, Vec2 size = {100, 60}) {
        GameObject& o = w.Block(*canvas, name, at, size, Color::FromBytes(40, 40, 200));
        auto& b = o.AddComponent<UIButton>();
        b.onClick.AddListener([this, name] { ++presses[name]; });
        return b;
    }
    std::string Selected() {
        GameObject* s = w.events.currentSelectedGameObject();
        return s ? s->name : "none";
    }
    std::string After(std::initializer_list<Key> keys) {
        for (Key k : keys) w.Key(k);
        return Selected();
    }
    void Select(const std::string& name) { w.events.SetSelectedGameObject(w.engine.Find(name)); }
};

// A 3 x 3 grid, a wide button under it and one off to the top right.
void Grid(Menu& m) {
    const float xs[] = {-150, 0, 150}, ys[] = {100, 0, -100};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.Button("b" + std::to_string(r) + std::to_string(c), {xs[c], ys[r]});
    m.Button("wide", {0, -200}, {400, 50});
    m.Button("side", {400, 160});
}
}  // namespace

TEST(Selection, ArrowsMoveToTheNearestWidgetThatWay) {
    struct Case {
        const char* from;
        std::vector<Key> keys;
        const char* to;
    };
    using K = Key;
    for (const Case& c :
         {Case{"b00", {K::Right}, "b01"}, Case{"b00", {K::Right, K::Right}, "b02"},
          Case{"b00", {K::Down, K::Down, K::Down}, "wide"}, Case{"wide", {K::Up}, "b21"}, Case{"b11", {K::Left}, "b10"},
          Case{"b11", {K::Up}, "b01"}, Case{"b11", {K::Down}, "b21"}, Case{"b02", {K::Right}, "side"},
          Case{"side", {K::Left}, "b02"}, Case{"b00", {K::Left}, "b00"},  // nothing that way: stays
          Case{"b20", {K::Right, K::Up, K::Left, K::Down}, "b20"}}) {
        Menu m;
        Grid(m);
        m.Select(c.from);
        for (Key k : c.keys) m.w.Key(k);
        EXPECT_EQ(m.Selected(), c.to) << "from " << c.from;
    }
}

TEST(Selection, EveryWidgetCanReachEveryOther) {
    Menu m;
    Grid(m);
    std::vector<std::string> all = {"b00", "b01", "b02", "b10", "b11", "b12", "b20", "b21", "b22", "wide", "side"};
    for (auto& start : all) {
        std::set<std::string> seen{start};
        std::vector<std::string> todo{start};
        while (!todo.empty()) {
            std::string at = todo.back();
            todo.pop_back();
            // The geometry alone, without frames: this walks every move from every widget.
            auto& from = *m.w.engine.Find(at)->GetComponent<UISelectable>();
            for (auto d : {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right})
                if (UISelectable* next = m.w.events.FindSelectable(from, d))
                    if (seen.insert(next->name()).second) todo.push_back(next->name());
        }
        EXPECT_EQ(seen.size(), all.size()) << "trapped starting from " << start;
    }
}

// A ragged column: uneven gaps, widths and offsets. Down walks it in order, Up walks it back.
TEST(Selection, AColumnIsWalkedWithoutSkipping) {
    Menu m;
    m.Button("one", {0, 200});
    m.Button("two", {30, 130}, {60, 40});
    m.Button("three", {-20, 40}, {300, 50});
    m.Button("four", {-60, -20}, {80, 30});
    m.Button("five", {10, -200});
    m.Select("one");
    for (const char* next : {"two", "three", "four", "five", "five"}) EXPECT_EQ(m.After({Key::Down}), next);
    for (const char* next : {"four", "three", "two", "one", "one"}) EXPECT_EQ(m.After({Key::Up}), next);
}

TEST(Selection, NothingOrAHiddenSelectionStartsAtTheFirstWidget) {
    Menu m;
    Grid(m);
    EXPECT_EQ(m.Selected(), "none");
    EXPECT_EQ(m.After({Key::Down}), "side");  // reading order: the highest, then the leftmost
    m.w.engine.Find("side")->SetActive(false);
    EXPECT_EQ(m.After({Key::Right}), "b00");
    // A game object holding the selection (the player's tank) keeps the keys for the game.
    GameObject& tank = m.w.engine.CreateObject("Tank");
    m.w.events.SetSelectedGameObject(&tank);
    EXPECT_EQ(m.After({Key::Down, Key::Right}), "Tank");
}

TEST(Selection, EnterAndPadPressTheSelectedWidgetAndTheStickMovesOncePerPush) {
    Menu m;
    Grid(m);
    m.Select("b11");
    m.w.Key(Key::Enter);
    EXPECT_EQ(m.presses["b11"], 1);
    auto& in = m.w.engine.input();
    in.padX = 0.9f;
    m.w.Frame();
    m.w.Frame();  // held: no repeat
    EXPECT_EQ(m.Selected(), "b12");
    in.padX = 0;
    m.w.Frame();
    in.padY = -0.8f;
    m.w.Frame();
    EXPECT_EQ(m.Selected(), "b22");
    in.padY = 0;
    in.padAPressed = true;
    m.w.Frame();
    EXPECT_EQ(m.presses["b22"], 1);
    EXPECT_EQ(m.presses.size(), 2u);
    // The d-pad moves one step per press, like the arrows.
    for (auto [button, to] : {std::pair{PadButton::DpadUp, "b12"}, std::pair{PadButton::DpadLeft, "b11"},
                              std::pair{PadButton::DpadDown, "b21"}, std::pair{PadButton::DpadRight, "b22"}}) {
        in.PressPad(button);
        m.w.Frame();
        m.w.Frame();  // held: no repeat
        in.ReleasePad(button);
        m.w.Frame();
        EXPECT_EQ(m.Selected(), to);
    }
}

// A dialog over a menu: while it is up the keys walk only its buttons, Enter never presses the
// button still selected under it, and pointers do not reach through; once it goes, the menu
// has its keys back.
TEST(Selection, ADialogTakesKeysAndPointersFromTheCanvasesUnderIt) {
    Menu m;
    Grid(m);
    m.Select("b11");
    GameObject& dialog = m.w.NewCanvas(5);
    dialog.GetComponent<Canvas>()->modal = true;
    for (auto [name, x] : {std::pair{"yes", -60.0f}, std::pair{"no", 60.0f}}) {
        GameObject& o = m.w.Block(dialog, name, {x, 0}, {100, 40});
        o.AddComponent<UIButton>().onClick.AddListener([&m, n = std::string(name)] { ++m.presses[n]; });
    }
    m.w.Key(Key::Enter);
    EXPECT_TRUE(m.presses.empty()) << "b11 is under the dialog";
    EXPECT_EQ(m.After({Key::Down}), "yes") << "the first move selects in the dialog";
    EXPECT_EQ(m.After({Key::Right, Key::Right, Key::Up, Key::Down}), "no") << "the grid is out of reach";
    m.w.Tap(0, UiWorld::Screen({150, 100}));  // b02, outside the dialog's buttons
    EXPECT_TRUE(m.presses.empty());
    EXPECT_EQ(m.Selected(), "no");
    m.w.Key(Key::Enter);
    EXPECT_EQ(m.presses["no"], 1);

    m.w.engine.Destroy(dialog);
    m.w.Frame();
    m.Select("b11");
    m.w.Tap(0, UiWorld::Screen({150, 100}));
    EXPECT_EQ(m.presses["b02"], 1);
    EXPECT_EQ(m.After({Key::Left}), "b01");
}

TEST(Selection, APointerPressSelectsAndTheSelectionShows) {
    Menu m;
    Grid(m);
    m.w.Tap(0, UiWorld::Screen({150, 0}));
    EXPECT_EQ(m.Selected(), "b12");
    EXPECT_EQ(m.presses["b12"], 1);
    EXPECT_EQ(m.After({Key::Left}), "b11");
    // The selected button is drawn in its selected tint; the others in their own colour.
    Rgba selected = m.w.Pixel(480, 270), other = m.w.Pixel(630, 270);
    EXPECT_EQ(other, (Rgba{40, 40, 200, 255}));
    EXPECT_EQ(selected, (Color::FromBytes(40, 40, 200) * UIButton().selectedColor).ToRgba());
}

TEST(Selection, ASliderTakesSidewaysMovesUntilItsEndThenLetsGo) {
    Menu m;
    m.Button("above", {0, 100});
    GameObject& o = m.w.Block(*m.canvas, "volume", {0, 0}, {200, 20});
    auto& slider = o.AddComponent<UISlider>();
    slider.minValue = -80;
    slider.maxValue = 0;
    slider.wholeNumbers = true;
    slider.SetValue(-2);
    m.Button("right", {250, 0});
    m.Select("volume");
    EXPECT_EQ(m.After({Key::Right}), "volume");
    EXPECT_EQ(slider.Value(), -1);
    m.After({Key::Right});
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(m.After({Key::Right}), "right");  // at the end: the selection moves on
    m.Select("volume");
    EXPECT_EQ(m.After({Key::Up}), "above");
}

// A settings screen: a wide slider over rows of small widgets in two columns, a wide field under
// them. Each move goes to the next row (or column), not to one further on that lines up better.
TEST(Selection, RowsUnderAWideWidgetAreWalkedInOrder) {
    Menu m;
    GameObject& o = m.w.Block(*m.canvas, "volume", {110, 150}, {500, 18});
    o.AddComponent<UISlider>();
    m.Button("vibration", {-80, 100}, {28, 28});
    m.Button("debug", {300, 100}, {28, 28});
    m.Button("float", {-80, 50}, {120, 36});
    m.Button("pad", {48, 50}, {120, 36});
    m.Button("place", {300, 50}, {120, 36});
    m.Button("size", {-80, 0}, {120, 36});
    m.Button("opacity", {300, 0}, {120, 36});
    m.Button("nick", {110, -50}, {500, 36});
    m.Button("save", {0, -176}, {150, 40});
    using K = Key;
    const std::pair<std::vector<Key>, const char*> walks[] = {
        {{K::Down}, "vibration"},
        {{K::Down, K::Down}, "float"},
        {{K::Down, K::Down, K::Down}, "size"},
        {{K::Down, K::Down, K::Down, K::Down}, "nick"},
        {{K::Down, K::Down, K::Down, K::Right}, "opacity"},
    };
    for (auto& [keys, to] : walks) {
        m.Select("volume");
        for (Key k : keys) m.w.Key(k);
        EXPECT_EQ(m.Selected(), to);
    }
    m.Select("opacity");
    EXPECT_EQ(m.After({Key::Down}), "nick") << "a wide field just below is just below";
    EXPECT_EQ(m.After({Key::Down}), "save");
    EXPECT_EQ(m.After({Key::Up}), "nick");
    m.Select("place");
    EXPECT_EQ(m.After({Key::Up}), "debug");
    EXPECT_EQ(m.After({Key::Up}), "volume");
    m.Select("size");
    EXPECT_EQ(m.After({Key::Right}), "opacity") << "the same row wins over a nearer one beside it";
}

TEST(Selection, TheDpadMovesAndSpacePressesOnlyWhereTheCanvasAllowsIt) {
    Menu m;
    Grid(m);
    m.Select("b11");
    auto& in = m.w.engine.input();
    in.PressPad(PadButton::DpadRight);
    m.w.Frame();
    in.ReleasePad(PadButton::DpadRight);
    m.w.Frame();
    EXPECT_EQ(m.Selected(), "b12");
    m.w.Key(Key::Space);
    EXPECT_EQ(m.presses["b12"], 0) << "where Space fires, it presses nothing";
    m.canvas->GetComponent<Canvas>()->submitOnSpace = true;
    m.w.Key(Key::Space);
    EXPECT_EQ(m.presses["b12"], 1);
    // Typing a space into a field is not a press of it.
    GameObject& o = m.w.Block(*m.canvas, "nick", {0, -300}, {300, 40});
    auto& field = o.AddComponent<UIInputField>();
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    m.Select("nick");
    in.text = " ";
    m.w.Key(Key::Space);
    EXPECT_EQ(field.Text(), " ");
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(ended.empty());
}

}  // namespace iv::test
