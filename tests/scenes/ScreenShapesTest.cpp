// Every screen on both shapes of a phone: 844 x 390 (wide) and 390 x 844 (tall) CSS pixels, the
// page fitting the screen into them (960 x 540 or 540 x 960, scaled by 0.72). In the tall shape
// the battle's field spans nearly the width; on both, every control a finger presses answers in
// a square of at least 44 CSS pixels around its hit area's centre (so no neighbour takes part of
// it); and the hints that name keys give way on touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "game/AppModule.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/services/HouseBannerStrip.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

struct Shape {
    const char* name;
    int cssWidth, cssHeight;
};
constexpr Shape kShapes[] = {{"Wide", 844, 390}, {"Tall", 390, 844}};
// The test list names each case, not its bytes.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

// CSS pixels per screen pixel: the page shows the screen as large as fits, its aspect kept.
float CssScale(const Shape& s) {
    return std::min(static_cast<float>(s.cssWidth) / static_cast<float>(Screen::Width()),
                    static_cast<float>(s.cssHeight) / static_cast<float>(Screen::Height()));
}

GameHarnessOptions InScene(const std::string& scene) {
    GameHarnessOptions o;
    o.scene = scene;
    o.render = true;
    return o;
}

// The controls that answer as a whole (the pad by the finger's angle, fire and the stick over
// their halves): their areas are checked by size, not point by point.
const std::set<std::string> kWholeControls = {"PadUp", "PadDown", "PadLeft", "PadRight", "Stick", "Fire"};

bool Names(const GameObject* o, const std::string& name) {
    for (; o; o = o->Parent())
        if (o->name == name) return true;
    return false;
}

class ScreenShapes : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override { InputKinds::touchScreen = false; }
    void TearDown() override { InputKinds::touchScreen = false; }

    void Boot(GameHarness& g, const std::function<bool()>& ready) {
        // The engine starts wide; the phone's shape before the first scene is built.
        Screen::FitWindow(GetParam().cssWidth, GetParam().cssHeight);
        g.Boot();
        ASSERT_TRUE(g.t.RunUntil(ready, 600));
        g.t.RunSeconds(kSettle);
    }

    static bool IsIn(GameHarness& g, const char* scene) { return g.t->ActiveScene() == scene; }

    ControlArea Find(GameHarness& g, const std::string& name) {
        for (const ControlArea& c : EventSystem::Of(g.t.engine())->Controls())
            if (c.name == name) return c;
        ADD_FAILURE() << "no control " << name << " on " << g.t->ActiveScene();
        return {};
    }

    void Tap(GameHarness& g, const std::string& name) {
        const ControlArea c = Find(g, name);
        const float x = static_cast<float>(c.area.x) + c.area.w * 0.5f,
                    y = static_cast<float>(c.area.y) + c.area.h * 0.5f;
        g.t->input().PointerDown(0, x, y);
        g.t.RunFrames(1);
        g.t->input().PointerUp(0, x, y);
        g.t.RunSeconds(kSettle);
    }

    // Every control: its area on the screen and at least 44 CSS pixels each way; a widget's
    // square of 44 CSS pixels about its area's centre reaches it at every point.
    void CheckTargets(GameHarness& g, const std::string& screen, const std::set<std::string>& expected) {
        const float scale = CssScale(GetParam());
        const float side = std::ceil(44 / scale);
        const auto controls = EventSystem::Of(g.t.engine())->Controls();
        std::set<std::string> seen;
        for (const ControlArea& c : controls) {
            seen.insert(c.name);
            const PixelRect& r = c.area;
            SCOPED_TRACE(screen + ": " + c.name);
            EXPECT_GE(r.w * scale, 44) << "width " << r.w;
            EXPECT_GE(r.h * scale, 44) << "height " << r.h;
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, Screen::Width());
            EXPECT_LE(r.y + r.h, Screen::Height());
            if (kWholeControls.count(c.name) || c.name.rfind("Ad", 0) == 0 || c.name == "Banner") continue;
            const float cx = static_cast<float>(r.x) + r.w * 0.5f, cy = static_cast<float>(r.y) + r.h * 0.5f;
            int missed = 0;
            std::string took;
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; j <= 6; ++j) {
                    const Vec2 p{cx - side * 0.5f + side * static_cast<float>(i) / 6.0f - (i == 6 ? 0.5f : 0.0f),
                                 cy - side * 0.5f + side * static_cast<float>(j) / 6.0f - (j == 6 ? 0.5f : 0.0f)};
                    GameObject* hit = EventSystem::Of(g.t.engine())->RaycastTop(p);
                    if (!Names(hit, c.name)) {
                        ++missed;
                        took = hit ? hit->name : "nothing";
                    }
                }
            EXPECT_EQ(missed, 0) << "points of its square reach " << took;
        }
        for (const std::string& name : expected) EXPECT_TRUE(seen.count(name)) << screen << " lacks " << name;
    }

    static constexpr double kSettle = 2.5;  // the menu's opening is 1.6 s
};

TEST_P(ScreenShapes, TheMenuSettingsAndShopHaveFingerSizedTargets) {
    GameHarness g(InScene("1_Menu"));
    Boot(g, [&] { return IsIn(g, "1_Menu"); });
    CheckTargets(g, "menu",
                 {"OnePlayerButton", "TwoPlayersButton", "ConstructionButton", "SettingsButton", "ShopButton",
                  "RateButton", "QuitButton"});
    Tap(g, "SettingsButton");
    CheckTargets(g, "settings",
                 {"VolumeSlider", "VibrationCheckBox", "ShowDebugCheckBox", "Joystick1", "Joystick2", "Joystick3",
                  "JoystickSizeButton", "JoystickAppearanceButton", "NickInputField", "UserIDButton", "SaveButton"});
    Tap(g, "SaveButton");
    Tap(g, "ShopButton");
    CheckTargets(g, "shop", {"TabCoins", "TabLife", "TabStars", "TabShields", "TabShovels", "GetButton", "BackButton"});
    // The shop's window, its frame included, stands clear of the banner strip at the foot.
    GameObject* window = g.t->Find("ShopWindow");
    ASSERT_NE(window, nullptr);
    const PixelRect w = window->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(w.y + w.h, Screen::Height() - static_cast<int>(HouseBannerStrip::kFingerPixels));
    EXPECT_GE(w.y, 0);
}

TEST_P(ScreenShapes, LevelSelectionAndItsDialogHaveFingerSizedTargets) {
    GameHarness g(InScene("2_SelectLevel"));
    Boot(g, [&] { return IsIn(g, "2_SelectLevel"); });
    CheckTargets(g, "level selection", {"1", "2", "Back", "NextPage"});
    Tap(g, "2");
    CheckTargets(g, "buy dialog", {"Yes", "No", "ShopButton"});
}

TEST_P(ScreenShapes, TheEditorTallyAndTwoPlayerScreenHaveFingerSizedTargets) {
    {
        GameHarness g(InScene("5_Editor"));
        Boot(g, [&] { return IsIn(g, "5_Editor"); });
        CheckTargets(g, "editor", {"DrawArea", "Brush_brick", "Brush_empty", "Replace", "Clear", "Start", "Menu"});
    }
    {
        GameHarness g(InScene("4_Score"));
        Boot(g, [&] { return IsIn(g, "4_Score"); });
        CheckTargets(g, "tally", {"ButtonMenu"});
    }
    {
        GameHarness g(InScene("1_Menu2Players"));
        Boot(g, [&] { return IsIn(g, "1_Menu2Players"); });
        CheckTargets(g, "two players", {"RatingButton", "BackButton"});
    }
}

// The tally of two has two columns of figures beside the enemy tanks: every one of them stays on
// the screen, on the tall one too.
TEST_P(ScreenShapes, TheTallyOfTwoKeepsEveryFigureOnTheScreen) {
    GameHarness g(InScene("1_Menu"));
    Boot(g, [&] { return IsIn(g, "1_Menu"); });
    g.run().players = 2;
    g.t->LoadScene("4_Score");
    g.t.RunSeconds(8);  // every row counted, the totals shown
    int shown = 0;
    for (UIText* t : g.t->FindObjectsOfType<UIText>()) {
        if (t->text.empty() || !t->gameObject().activeInHierarchy()) continue;
        const PixelRect r = t->gameObject().GetComponent<RectTransform>()->ScreenRect();
        SCOPED_TRACE(t->gameObject().name + " \"" + t->text + "\"");
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, Screen::Width());
        ++shown;
    }
    EXPECT_GE(shown, 20);
    ASSERT_NE(g.t->Find("ScoreTank1P2"), nullptr);
}

TEST_P(ScreenShapes, TheBattleItsPauseAndAMessageHaveFingerSizedTargets) {
    GameHarnessOptions o = GameHarnessOptions::Level(1);
    o.render = true;
    GameHarness g(o);
    Boot(g, [&] { return IsIn(g, "3_Game"); });
    CheckTargets(g, "battle",
                 {"PadUp", "PadDown", "PadLeft", "PadRight", "Fire", "GameMenuButton", "BonusPanel_Live",
                  "BonusPanel_Live_Shop", "BonusPanel_Shovel", "BonusPanel_Shovel_Shop"});
    if (Screen::Portrait()) {
        // The field and its border across the top: at least 90 % of the width.
        const Camera* camera = Camera::Main(g.t.engine());
        ASSERT_NE(camera, nullptr);
        const float left = camera->WorldToScreen({-13, -13}).x, right = camera->WorldToScreen({13, -13}).x;
        EXPECT_GE((right - left) / static_cast<float>(Screen::Width()), 0.9f);
        EXPECT_GE(left, 0);
        EXPECT_LE(right, Screen::Width());
        EXPECT_LE(camera->WorldToScreen({0, 0.5f}).y, 20) << "the field is not at the top";
        // The pad and fire below the field and the HUD.
        EXPECT_GT(Find(g, "PadUp").area.y, camera->WorldToScreen({0, -26.5f}).y + 150);
    }
    g.t->input().PressKey(Key::Escape);
    g.t.RunFrames(1);
    g.t->input().ReleaseKey(Key::Escape);
    g.t.RunSeconds(kSettle);
    ASSERT_TRUE(g.run().pause);
    CheckTargets(g, "pause", {"ContinueButton", "ExitButton"});
    Tap(g, "ContinueButton");
    Modules::Of(g.t.engine()).app->ShowMessage(MessageTypes::Update, "");
    g.t.RunSeconds(0.5);
    CheckTargets(g, "message", {"ButtonUpdate", "ButtonLater"});
}

TEST_P(ScreenShapes, TheTesterConsoleHasFingerSizedTargetsBesideTheBattlesAndTheMenusOwn) {
    const std::set<std::string> console = {
        "WinButton",          "NPCStopButton",     "BonusStarButton",     "BonusGunButton",  "BonusShieldButton",
        "BonusPantoneButton", "BonusShovelButton", "BonusTimeButton",     "BonusLiveButton", "BonusBombButton",
        "OpenLevelsButton",   "SetPlayerIDButton", "ClearLocalDataButton"};
    const std::pair<const char*, std::set<std::string>> screens[] = {
        {"3_Game", {"GameMenuButton", "PadUp", "Fire"}},
        {"1_Menu", {"OnePlayerButton", "SettingsButton", "QuitButton", "RateButton"}}};
    for (const auto& [name, own] : screens) {
        const char* scene = name;  // a lambda below takes it (clang 14 cannot take a binding)
        GameHarnessOptions o = std::string(scene) == "3_Game" ? GameHarnessOptions::Level(1) : InScene(scene);
        o.render = true;
        GameHarness g(o);
        StoreSystem::Of(g.t.engine())->SetString("Nick", "ProbeKit");
        Boot(g, [&] { return IsIn(g, scene); });
        ASSERT_NE(g.t->Find("TesterConsole(Clone)"), nullptr) << scene;
        std::set<std::string> expected = own;
        expected.insert(console.begin(), console.end());
        CheckTargets(g, std::string("tester console on ") + scene, expected);
    }
}

TEST_P(ScreenShapes, TheLevelEditorShowsItsWholeMapBesideItsPanelOnBothViews) {
    GameHarness g(InScene("LevelEditor"));
    Boot(g, [&] { return IsIn(g, "LevelEditor"); });
    CheckTargets(g, "level editor", {"Brush_1", "Brush_2", "Brush_G", "Brush_U", "SaveButton", "PlayButton"});
    GameObject* panelObject = g.t->Find("Panel");
    ASSERT_NE(panelObject, nullptr);
    const PixelRect panel = panelObject->GetComponent<RectTransform>()->ScreenRect();
    // The rectangle of the map between two corners, as the camera shown draws it: on the screen
    // and clear of the panel.
    auto framed = [&](Vec2 a, Vec2 b, const char* what) {
        const Camera* camera = Camera::Main(g.t.engine());
        ASSERT_NE(camera, nullptr);
        const Vec2 p = camera->WorldToScreen(a), q = camera->WorldToScreen(b);
        const float left = std::min(p.x, q.x), right = std::max(p.x, q.x), top = std::min(p.y, q.y),
                    bottom = std::max(p.y, q.y);
        SCOPED_TRACE(what);
        EXPECT_GE(left, 0);
        EXPECT_GE(top, 0);
        EXPECT_LE(right, Screen::Width());
        EXPECT_LE(bottom, Screen::Height());
        const bool overPanel = right > static_cast<float>(panel.x) && left < static_cast<float>(panel.x + panel.w) &&
                               bottom > static_cast<float>(panel.y) && top < static_cast<float>(panel.y + panel.h);
        EXPECT_FALSE(overPanel) << "the map under the panel: " << left << ".." << right << " x " << top << ".."
                                << bottom;
    };
    framed({0.5f, -0.5f}, {100.5f, -100.5f}, "the overview: the whole grid");
    g.t->input().MouseDown(MouseButton::Right, 40, 40);
    g.t.RunFrames(1);
    g.t->input().MouseUp(MouseButton::Right, 40, 40);
    g.t.RunFrames(1);
    ASSERT_EQ(Camera::Main(g.t.engine())->gameObject().name, "WorkingCamera");
    framed({0.5f, -0.5f}, {26.5f, -26.5f}, "the working view: the framed battlefield");
}

TEST_P(ScreenShapes, KeyHintsGiveWayOnTouchAndComeBackWithKeys) {
    GameHarnessOptions o = GameHarnessOptions::Level(1);
    o.render = true;
    GameHarness g(o);
    Boot(g, [&] { return IsIn(g, "3_Game"); });
    GameObject* shopKey = g.t->Find("ShopKey");
    ASSERT_NE(shopKey, nullptr);
    auto shown = [&] { return shopKey->GetComponent<UIText>()->enabled(); };
    EXPECT_TRUE(shown()) << "a desktop shows the keys before any input";
    Tap(g, "Fire");
    EXPECT_FALSE(shown()) << "a finger was used: no key hints";
    g.t->input().PressKey(Key::Num9);
    g.t.RunFrames(2);
    g.t->input().ReleaseKey(Key::Num9);
    g.t.RunFrames(2);
    EXPECT_TRUE(shown()) << "a key was used: the key hints again";
    g.t->input().MouseDown(MouseButton::Left, 300, 100);
    g.t.RunFrames(2);
    g.t->input().MouseUp(MouseButton::Left, 300, 100);
    g.t.RunFrames(2);
    EXPECT_TRUE(shown()) << "the mouse is a desktop's: the key hints stay";
}

TEST_P(ScreenShapes, OnATouchScreenHintsSpeakOfTouchFromTheStart) {
    struct Case {
        const char *scene, *hint, *keysWord, *touchWord;
    };
    const Case cases[] = {{"2_SelectLevel", "Hint", "LB/RB", "SWIPE"},
                          {"1_Menu2Players", "SameScreenKeys", "WASD", "HALF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        InputKinds::touchScreen = true;
        GameHarness g(InScene(c.scene));
        Boot(g, [&] { return IsIn(g, c.scene); });
        GameObject* hint = g.t->Find(c.hint);
        ASSERT_NE(hint, nullptr);
        const UIText* text = hint->GetComponent<UIText>();
        EXPECT_TRUE(text->enabled());
        EXPECT_EQ(text->text.find(c.keysWord), std::string::npos) << text->text;
        EXPECT_NE(text->text.find(c.touchWord), std::string::npos) << text->text;
        g.t->input().PressKey(Key::Right);
        g.t.RunFrames(2);
        g.t->input().ReleaseKey(Key::Right);
        g.t.RunFrames(2);
        EXPECT_NE(text->text.find(c.keysWord), std::string::npos) << "keys in use: " << text->text;
    }
}

INSTANTIATE_TEST_SUITE_P(Phone, ScreenShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iv
