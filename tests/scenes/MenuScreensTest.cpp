// The menu screens as a player meets them: every screen fits 960 x 540 with its texts inside
// their boxes, the settings of the issue made with keys alone and with touch alone reach the
// store and the next battle, Escape goes back one step, and the controls preview shows the
// battle's own controls.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/AdManager.h"
#include "battle/BattleWorld.h"
#include "battle/ClassicGame.h"
#include "battle/InputManager.h"
#include "battle/Joystick.h"
#include "battle/JoystickLocation.h"
#include "game/ConfirmDialog.h"
#include "game/UserProfileModule.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/BannerView.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UIRawImage.h"
#include "platform/ui/UIText.h"
#include "scenes/MenuScene.h"
#include "shell/MenuMain.h"
#include "support/GameHarness.h"

namespace iv::test {

namespace {

// Plays the menu in a rendered game and checks what is selected, drawn, kept in the profile and
// written to the store. Input travels as text: Keys, Type and Tap build event lines, Act stamps
// them with times, has InputScript parse them and plays the result. Where input is not the point,
// a test presses a UIButton directly instead. Tap and At read a widget's frame at the moment they
// are called, so the screen holding the widget must already be open. Profile hands out the live
// profile, so a harness has to be booted before it is used.
GameHarnessOptions Drawn(const std::string& scene = "") {
    GameHarnessOptions o;
    o.scene = scene;
    o.render = true;
    return o;
}

// Events in the --input format, each `step` seconds after the one before, starting from now;
// runs until the last has been applied and the game has answered it.
void Act(GameHarness& g, const std::vector<std::string>& events, double step = 0.1) {
    // The time grows before it is written, so the first event lies one step ahead of now. Starting
    // at 5.0, two events get 5.1 and 5.2, and the run below lasts 0.3 seconds: up to the last
    // event plus 0.1 for the answer.
    std::ostringstream text;
    double at = g.t->time().realtimeSinceStartup;
    for (const std::string& e : events) text << (at += step) << " " << e << "\n";
    std::string error;
    auto script = InputScript::Parse(text.str(), error);
    // A fatal assertion returns from this helper only, which is why it must be void; the calling
    // test carries on with its next line.
    ASSERT_TRUE(script) << error;
    g.t.Play(*script);
    g.t.RunSeconds(at - g.t->time().realtimeSinceStartup + 0.1);
}

// Each key becomes two events, so with the default step of Act it takes 0.2 seconds: {"Down",
// "Left"} gives four events over 0.4 seconds. The release in between lets the same key be pressed
// again.
std::vector<std::string> Keys(std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* k : keys) {
        out.push_back(std::string("press ") + k);
        out.push_back(std::string("release ") + k);
    }
    return out;
}

// Key names are the capital letters, while the tests expect the field to receive small ones: "ab"
// presses A and B. The cast to unsigned char is needed because std::toupper is undefined for
// negative values.
std::vector<std::string> Type(const std::string& word) {
    std::vector<std::string> out;
    for (char c : word) {
        const std::string key(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        out.push_back("press " + key);
        out.push_back("release " + key);
    }
    return out;
}

// Screen pixel at the middle of a widget.
std::string At(Engine& e, const std::string& name) {
    // Find is dereferenced unchecked, so the name must belong to an object that can be found now.
    // The position is a snapshot and does not follow a widget that moves later.
    const PixelRect r = RectTransform::FrameOf(*e.Find(name)).ScreenRect();
    return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
}

// The position is read once, so press and release land on the same pixel even if the press changes
// the layout.
std::vector<std::string> Tap(Engine& e, const std::string& name) {
    const std::string at = At(e, name);
    return {"pointer-down 3 " + at, "pointer-up 3 " + at};
}

// An empty selection becomes "none", so a lost focus fails a comparison with a readable message
// instead of dereferencing null.
std::string Selected(Engine& e) {
    GameObject* s = EventSystem::Of(e)->currentSelectedGameObject();
    return s ? s->name : "none";
}

UserProfileModule& Profile(GameHarness& g) { return *Modules::Of(g.t.engine()).userProfile; }

// Boots the whole game and waits for the menu and its opening to be over.
void BootToMenu(GameHarness& g) {
    g.Boot();
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, 60 * 8));
    g.t.RunSeconds(scenes::kMenuOpeningSeconds + 0.2);
}

// What does not fit on one screen: widgets reaching off it, texts wider or taller than their box.
std::vector<std::string> Misfits(Engine& e) {
    // One widget can add two entries, one for its frame and one for its text. An empty result
    // means that everything fits.
    std::vector<std::string> out;
    const PixelFont& font = *RenderSystem::Of(e)->font();
    for (Canvas* canvas : Canvas::RootCanvases(e))
        canvas->Visit([&](GameObject& o, const UIFrame& frame) {
            // Objects without an enabled graphic draw nothing here, so plain containers may reach
            // past the screen without being reported.
            auto* graphic = o.GetComponent<UIGraphic>();
            if (!graphic || !graphic->enabled()) return;
            const PixelRect r = frame.ScreenRect();
            if (r.x < 0 || r.y < 0 || r.x + r.w > 960 || r.y + r.h > 540) out.push_back(o.name + " is off the screen");
            auto* text = o.GetComponent<UIText>();
            if (!text || text->text.empty()) return;
            int widest = 0;
            const auto lines = text->Lines(font, r.w);
            for (const auto& line : lines) widest = std::max(widest, font.MeasureWidth(line, text->fontScale));
            const int height = static_cast<int>(lines.size()) * font.LineHeight() * text->fontScale;
            // The height counts a full line height for each line, so one line spacing is forgiven.
            // With a line height of 10, a spacing of 2 and scale 2, two lines count as 40 and
            // still pass in a box 36 high.
            if (widest > r.w || height > r.h + font.LineSpacing() * text->fontScale)
                out.push_back(o.name + " \"" + text->text + "\" does not fit its box");
        });
    return out;
}

TEST(MenuScreens, EveryScreenFitsAndSoDoItsTexts) {
    GameHarness g(Drawn());
    g.Boot();
    g.t.RunSeconds(2);
    EXPECT_EQ(Misfits(g.t.engine()), std::vector<std::string>{}) << "loading";
    {  // the check itself sees a text too long for its box and a widget off the screen
        GameObject& probe = g.t->CreateObject("Probe", g.t->Find("LoadingScreen"));
        probe.SetLocalPosition({470, 0, 0});
        probe.AddComponent<RectTransform>().size = {40, 20};
        probe.AddComponent<UIText>().text = "TOO LONG";
        EXPECT_EQ(Misfits(g.t.engine()).size(), 2u);
        g.t->DestroyImmediate(probe);
    }
    ASSERT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, 60 * 8));
    g.t.RunSeconds(scenes::kMenuOpeningSeconds + 0.2);
    Engine& e = g.t.engine();
    // The longest texts they can hold.
    Profile(g).playerScore = 2000000000;
    Profile(g).playerNick = "WWWWWWWWWWWWWWWW";
    g.t->FindObjectOfType<MenuMain>()->UpdateScoreLine();
    EXPECT_EQ(Misfits(e), std::vector<std::string>{}) << "main menu";
    e.Find("SettingsButton")->GetComponent<UIButton>()->Press();
    g.t.RunFrames(2);
    EXPECT_EQ(Selected(e), "VolumeSlider");
    EXPECT_EQ(Misfits(e), std::vector<std::string>{}) << "settings";
    e.Find("LocatePositionButton")->GetComponent<UIButton>()->Press();
    g.t.RunFrames(2);
    EXPECT_EQ(Misfits(e), std::vector<std::string>{}) << "placement";
    e.LoadScene("1_Menu2Players");
    g.t.RunFrames(2);
    EXPECT_EQ(Misfits(e), std::vector<std::string>{}) << "two players";
    e.Find("RatingButton")->GetComponent<UIButton>()->Press();
    g.t.RunFrames(2);
    EXPECT_EQ(Misfits(e), std::vector<std::string>{}) << "rating";
}

// The settings of the issue, with keys alone: volume to its left end, vibration off,
// transparency cycled once, a nickname typed, saved; the next battle hides its joystick.
TEST(MenuScreens, TheSettingsWithKeysReachTheStoreAndTheNextBattle) {
    GameHarness g(Drawn());
    BootToMenu(g);
    Engine& e = g.t.engine();
    EXPECT_EQ(Selected(e), "OnePlayerButton") << "the focus is on the first way on";
    auto cursorRect = [&] { return RectTransform::FrameOf(*e.Find("Cursor")).ScreenRect(); };
    const PixelRect entry = RectTransform::FrameOf(*e.Find("OnePlayerButton")).ScreenRect();
    EXPECT_TRUE(e.Find("Cursor")->GetComponent<UIGraphic>()->enabled());
    EXPECT_LT(cursorRect().x + cursorRect().w, entry.x) << "the cursor tank stands left of the chosen entry";
    EXPECT_EQ(cursorRect().y + cursorRect().h / 2, entry.y + entry.h / 2);
    Act(g, Keys({"Down", "Down", "Down", "Left"}));
    EXPECT_EQ(Selected(e), "SettingsButton");
    Act(g, Keys({"Enter"}));
    EXPECT_EQ(Selected(e), "VolumeSlider");
    EXPECT_FALSE(e.Find("Cursor")->GetComponent<UIGraphic>()->enabled()) << "the panel shows its focus by colour";
    std::vector<std::string> steps;
    for (int i = 0; i < 10; ++i) steps.push_back("press Left"), steps.push_back("release Left");
    Act(g, steps);
    Act(g, Keys({"Down", "Space", "Down", "Down", "Right", "Enter", "Down"}));
    EXPECT_EQ(Selected(e), "PlayServerInputField") << "the play server's address shares the nickname's row";
    Act(g, Keys({"Up", "Left", "Down"}));
    EXPECT_EQ(Selected(e), "NickInputField");
    Act(g, Type("tanker"));
    Act(g, Keys({"Enter", "Down", "Down"}));
    EXPECT_EQ(Selected(e), "SaveButton");
    Act(g, Keys({"Enter"}));
    EXPECT_EQ(Selected(e), "SettingsButton") << "back on the menu where the panel was opened";
    g.t.RunSeconds(1.1);
    KeyValueStore& store = *StoreSystem::Of(e);
    EXPECT_EQ(store.GetInt("Volume", 1), -80);
    EXPECT_EQ(store.GetInt("Vibration", 1), 0);
    EXPECT_EQ(store.GetInt("JoystickAppearance", 1), 0);
    EXPECT_EQ(store.GetString("Nick", ""), "tanker");

    ClassicGame::StartLevel(e, 1);
    ASSERT_TRUE(g.t.RunUntil([&] { return e.FindObjectOfType<Joystick>() != nullptr; }, 10));
    g.t.RunFrames(2);
    for (UIRawImage* image : e.FindObjectOfType<Joystick>()->gameObject().GetComponentsInChildren<UIRawImage>())
        EXPECT_EQ(image->color.a, 0) << image->name() << " shows on a hidden joystick";
}

// The same with touch alone: the slider dragged to its end, each control tapped.
TEST(MenuScreens, TheSettingsWithTouchReachTheStore) {
    GameHarness g(Drawn());
    BootToMenu(g);
    Engine& e = g.t.engine();
    Act(g, Tap(e, "SettingsButton"));
    // Read only after the tap has opened the panel, since the slider has to be findable by then.
    const PixelRect slider = RectTransform::FrameOf(*e.Find("VolumeSlider")).ScreenRect();
    const std::string y = std::to_string(slider.y + slider.h / 2);
    // One pointer holds the slider throughout: pressed at the middle, drawn to 40 pixels inside
    // the left edge, then released 30 pixels beyond it. Overshooting must stop at the end value,
    // -80, just as the keys do.
    Act(g, {"pointer-down 4 " + std::to_string(slider.x + slider.w / 2) + " " + y,
            "pointer-move 4 " + std::to_string(slider.x + 40) + " " + y,
            "pointer-move 4 " + std::to_string(slider.x - 30) + " " + y,
            "pointer-up 4 " + std::to_string(slider.x - 30) + " " + y});
    Act(g, Tap(e, "VibrationCheckBox"));
    Act(g, Tap(e, "JoystickAppearanceButton"));
    Act(g, Tap(e, "NickInputField"));
    Act(g, Type("ace"));
    Act(g, Tap(e, "SaveButton"));
    g.t.RunSeconds(1.1);
    KeyValueStore& store = *StoreSystem::Of(e);
    EXPECT_EQ(store.GetInt("Volume", 1), -80);
    EXPECT_EQ(store.GetInt("Vibration", 1), 0);
    EXPECT_EQ(store.GetInt("JoystickAppearance", 1), 0);
    EXPECT_EQ(store.GetString("Nick", ""), "ace");
    // The mouse passing over a button selects it, so the highlight follows the pointer.
    Act(g, {"pointer-move -1 " + At(e, "RateButton")});
    EXPECT_EQ(Selected(e), "RateButton");
}

TEST(MenuScreens, EscapeGoesBackOneStepAtATime) {
    GameHarness g(Drawn());
    BootToMenu(g);
    Engine& e = g.t.engine();
    Act(g, Tap(e, "SettingsButton"));
    Act(g, Tap(e, "LocatePositionButton"));
    ASSERT_NE(e.FindObjectOfType<JoystickLocation>(), nullptr);
    EXPECT_EQ(Selected(e), "BackButton");
    Act(g, Keys({"Escape"}));
    EXPECT_EQ(e.FindObjectOfType<JoystickLocation>(), nullptr);
    EXPECT_EQ(Selected(e), "LocatePositionButton") << "back in the settings where it was opened";
    Act(g, Tap(e, "NickInputField"));
    Act(g, Type("ab"));
    Act(g, Keys({"Escape"}));
    EXPECT_TRUE(e.Find("SettingsPanel")) << "Escape first stops the typing";
    EXPECT_FALSE(e.Find("NickInputField")->GetComponent<UIInputField>()->IsFocused());
    Act(g, Keys({"Escape"}));
    EXPECT_FALSE(e.Find("SettingsPanel")) << "then leaves the panel, saving it";
    EXPECT_EQ(Profile(g).playerNick, "ab");
    EXPECT_EQ(Selected(e), "SettingsButton");
    Act(g, Keys({"Escape"}));
    EXPECT_EQ(Selected(e), "QuitButton") << "the first Escape on the menu only shows the way out";
    EXPECT_EQ(g.fakes.application->quitCalls, 0);
    Act(g, Keys({"Escape"}));
    EXPECT_EQ(g.fakes.application->quitCalls, 0) << "the second asks first";
    ASSERT_TRUE(ConfirmDialog::IsOpen(e));
    EXPECT_EQ(Selected(e), "ButtonYes");
    Act(g, Keys({"Escape"}));
    EXPECT_FALSE(ConfirmDialog::IsOpen(e)) << "Escape once more stays";
    EXPECT_EQ(g.fakes.application->quitCalls, 0);
    EXPECT_EQ(Selected(e), "QuitButton");
    Act(g, Keys({"Escape", "Enter"}));
    EXPECT_EQ(g.fakes.application->quitCalls, 1) << "asked again, and answered";
}

// The selected look is one widget's at a time, the focus comes back to the button that left
// the menu, and a pointer resting where the opening slides the buttons in takes nothing.
TEST(MenuScreens, OneHighlightAtATimeTheFocusComesBackAndARestingPointerStealsNothing) {
    auto looksSelected = [](Engine& e) {
        std::vector<std::string> out;
        for (UISelectable* s : e.FindObjectsOfType<UISelectable>())
            if (s->IsSelected()) out.push_back(s->name());
        return out;
    };
    {
        GameHarness g(Drawn());
        BootToMenu(g);
        Engine& e = g.t.engine();
        Act(g, Tap(e, "SettingsButton"));
        Act(g, Tap(e, "LocatePositionButton"));
        Act(g, Keys({"Escape", "Escape"}));
        ASSERT_EQ(Selected(e), "SettingsButton");
        Act(g, Keys({"Enter", "Down"}));
        EXPECT_EQ(Selected(e), "VibrationCheckBox");
        EXPECT_EQ(looksSelected(e), std::vector<std::string>{"VibrationCheckBox"}) << "PLACE keeps no selected look";
    }
    {
        GameHarness g(Drawn());
        BootToMenu(g);
        Engine& e = g.t.engine();
        Act(g, Keys({"Down", "Enter"}));
        ASSERT_EQ(e.ActiveScene(), "1_Menu2Players");
        Act(g, Keys({"Escape"}));
        g.t.RunFrames(2);
        ASSERT_EQ(e.ActiveScene(), "1_Menu");
        EXPECT_EQ(Selected(e), "TwoPlayersButton") << "back on the button that led there";
    }
    {
        GameHarness g(Drawn());
        g.Boot();
        ASSERT_TRUE(g.t.RunUntil([&] { return g.t->ActiveScene() == "1_Menu"; }, 60 * 8));
        // The mouse came to rest where 2 PLAYERS will stand, before the buttons slide in.
        const PixelRect two = RectTransform::FrameOf(*g.t->Find("TwoPlayersButton")).ScreenRect();
        Act(g, {"mouse-move " + std::to_string(two.x + two.w / 2) + " " + std::to_string(two.y + two.h / 2)});
        g.t.RunSeconds(scenes::kMenuOpeningSeconds + 0.2);
        EXPECT_EQ(Selected(g.t.engine()), "OnePlayerButton");
        EXPECT_EQ(looksSelected(g.t.engine()), std::vector<std::string>{"OnePlayerButton"});
    }
}

// The joystick's controls as the controls list gives them, each "name x y w h".
std::vector<std::string> JoystickControls(Engine& e) {
    std::vector<std::string> out;
    for (const ControlArea& c : EventSystem::Of(e)->Controls())
        if (c.name.rfind("Pad", 0) == 0 || c.name == "Stick" || c.name == "Fire")
            out.push_back(c.name + " " + std::to_string(c.area.x) + " " + std::to_string(c.area.y) + " " +
                          std::to_string(c.area.w) + " " + std::to_string(c.area.h));
    return out;
}

// The preview is the battle's own joystick: the same controls in the same places, the same
// picture at the size and opacity chosen, lit under a finger; the menu's banner makes way for it
// and comes back after BACK, on both shapes.
TEST(MenuScreens, ThePreviewShowsTheBattlesOwnControlsAndTheBannerMakesWay) {
    struct Case {
        int type;
        float size;
        int opacity;
        bool tall;
    };
    for (const Case& c : {Case{2, 1.25f, 60, false}, Case{3, 0.75f, 100, false}, Case{2, 1, 100, true}}) {
        const std::string label = "type " + std::to_string(c.type) + (c.tall ? ", tall" : ", wide");
        std::vector<std::string> battleControls;
        std::string battlePicture;
        {
            BattleWorld w({.joystickType = c.type, .joystickSize = c.size, .joystickAppearance = c.opacity});
            // Every new engine starts wide; the joystick is made in the first frame.
            Screen::SetPortrait(c.tall);
            w.Frame();
            w.Frame();
            battleControls = JoystickControls(w.engine());
            const Joystick& j = *w->Find("InputManager")->GetComponent<InputManager>()->scriptJoystick;
            battlePicture = j.joystickBackgroundImage->texture->name;
        }
        ASSERT_FALSE(battleControls.empty()) << label;

        GameHarness g(Drawn());
        Screen::SetPortrait(c.tall);
        BootToMenu(g);
        ASSERT_EQ(Screen::Width(), c.tall ? 540 : 960) << label;
        g.fakes.ads->CompleteInitialization();
        Engine& e = g.t.engine();
        Profile(g).settingJoystickType = c.type;
        Profile(g).settingJoystickSize = c.size;
        Profile(g).settingJoystickAppearance = c.opacity;
        AdManager* ads = AdManager::Ins(e).Get();
        ASSERT_TRUE(ads && ads->bannerView && ads->bannerView->visible()) << "the menu shows its banner";
        Act(g, Tap(e, "SettingsButton"));
        EXPECT_EQ(e.Find("LocatePositionButton")->GetComponentInChildren<UIText>()->text, "VIEW")
            << "it shows the controls; it does not move them";
        for (int opened = 0; opened < 2; ++opened) {  // a second opening shows one joystick again
            Act(g, Tap(e, "LocatePositionButton"));
            auto* preview = e.FindObjectOfType<JoystickLocation>();
            ASSERT_NE(preview, nullptr) << label;
            EXPECT_EQ(e.FindObjectsOfType<Joystick>().size(), 1u) << label;
            EXPECT_EQ(JoystickControls(e), battleControls) << label;
            const Joystick& j = *preview->previewJoystick;
            EXPECT_EQ(j.joystickBackgroundImage->texture->name, battlePicture) << label;
            EXPECT_FLOAT_EQ(j.joystickBackgroundImage->color.a, c.opacity / 100.0f) << label;
            EXPECT_EQ(preview->objJoystickLocationBG.Get(), j.joystickBackground.Get());
            EXPECT_FALSE(ads->bannerView && ads->bannerView->visible())
                << label << ": the banner would cover the field's foot";
            if (c.type == 2) {
                // Tried out: the pad's up arm lights under the finger as in battle.
                const PixelRect pad = RectTransform::FrameOf(*j.joystickBackground).ScreenRect();
                const std::string up = std::to_string(pad.x + pad.w / 2) + " " + std::to_string(pad.y + 4);
                Act(g, {"pointer-down 5 " + up});
                EXPECT_TRUE(j.statusUp) << label;
                EXPECT_TRUE(j.joystickKnob->GetComponent<UIRawImage>()->enabled()) << label;
                Act(g, {"pointer-up 5 " + up});
            }
            Act(g, Tap(e, "BackButton"));
            EXPECT_EQ(e.FindObjectOfType<JoystickLocation>(), nullptr) << "BACK goes back";
            EXPECT_TRUE(ads->bannerView && ads->bannerView->visible()) << label << ": and the banner with it";
        }
    }
    Screen::SetPortrait(false);
}

}  // namespace
}  // namespace iv::test
