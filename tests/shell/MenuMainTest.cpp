// The main menu's rules: the user level and its bar, the volume taken from the slider and saved,
// the size and opacity cycles, when a joystick type counts, the placement button, the opening of
// the first menu of a run, quitting and rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/AppModule.h"
#include "game/UserProfileModule.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "shell/MenuMain.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// Starts a test right in the menu scene instead of going through the loading screen. Tests that
// must seed the store or change a fake take these options and build the harness themselves,
// because such values have to be in place before Boot.
GameHarnessOptions InMenu() {
    GameHarnessOptions o;
    o.scene = "1_Menu";
    return o;
}

// A booted menu for tests that need no preparation. The harness member is built before the
// constructor body runs, so Boot has a complete harness, and two frames then let the scene's
// objects start. The accessors look their objects up anew on every call, so no pointer is held
// across a scene load; menu() dereferences what it finds and needs a scene with a MenuMain in it.
struct Menu {
    GameHarness g{InMenu()};
    Menu() {
        g.Boot();
        g.t.RunFrames(2);
    }
    MenuMain& menu() { return *g.t->FindObjectOfType<MenuMain>(); }
    UserProfileModule& profile() { return *Modules::Of(g.t.engine()).userProfile; }
    UISlider& volume() { return *menu().volumeSliderObject->GetComponent<UISlider>(); }
    UIToggle& toggle(const ObjectRef& o) { return *o->GetComponent<UIToggle>(); }
    // Opens the settings panel as its button does.
    void OpenSettings() { g.t->Find("SettingsButton")->GetComponent<UIButton>()->Press(); }
    // Reads the level from the mixer, not from the profile. This is how the tests tell a volume
    // that is merely heard from one that has been saved.
    float MasterLevel() {
        float level = 0;
        g.t->GetSystem<AudioSystem>()->mixer().GetFloat(UserProfileModule::kVolumeParameter, level);
        return level;
    }
};

// Level n is n * 5000 points wide and begins after the 5000 * n * (n - 1) / 2 points of the levels
// below it. The bar shows the points gained inside the level, and a boundary score still belongs
// to the lower level: 5000 fills level 1, 5001 is the first point of level 2.
TEST(MenuMain, UserLevelAndItsBar) {
    struct Case {
        int score, level;
        float barMax, barValue;
    };
    // The last row checks large scores: the levels below 894 take 5000 * 894 * 893 / 2 =
    // 1995855000 points, which leaves 4145000 of the 894 * 5000 = 4470000 in this one. A negative
    // score counts as level 0.
    const Case cases[] = {{-20, 0, 0, 0},       {0, 0, 0, 0},
                          {1, 1, 5000, 1},      {5000, 1, 5000, 5000},
                          {5001, 2, 10000, 1},  {15000, 2, 10000, 10000},
                          {15001, 3, 15000, 1}, {2000000000, 894, 4470000, 4145000}};
    Menu m;
    for (const Case& c : cases) {
        EXPECT_EQ(MenuMain::GetUserLevel(c.score), c.level) << c.score;
        m.profile().playerScore = c.score;
        m.menu().UpdateScoreLine();
        const UISlider& bar = *m.menu().scoreLine->GetComponent<UISlider>();
        EXPECT_FLOAT_EQ(bar.maxValue, c.barMax) << c.score;
        EXPECT_FLOAT_EQ(bar.Value(), c.barValue) << c.score;
        EXPECT_EQ(m.menu().scoreLineText->text,
                  "Your level: " + std::to_string(c.level) + ", Your score: " + std::to_string(c.score));
    }
    // At level 0 the bar's maximum is 0 as well, so the normalized value would be 0 / 0 if it were
    // simply divided. It has to come out as 0.
    m.profile().playerScore = 0;
    m.menu().UpdateScoreLine();
    EXPECT_FLOAT_EQ(m.menu().scoreLine->GetComponent<UISlider>()->NormalizedValue(), 0) << "level 0: an empty bar";
}

// Below -50 the slider means silence, so -51 becomes -80 while -50 itself is kept. The fraction is
// cut toward zero on saving: -12.7 is heard as -12.7 but stored as -12, not -13.
TEST(MenuMain, TheVolumeIsTakenFromTheSliderHeardAtOnceAndSavedWithoutItsFraction) {
    const std::pair<float, int> cases[] = {{-51, -80}, {-50, -50}, {-12.7f, -12}, {-80, -80}, {0, 0}};
    for (auto [slider, stored] : cases) {
        Menu m;
        m.OpenSettings();
        AudioSource& test = *m.menu().audioSource;
        // Every case starts from a saved -30, so each (0 too) is a change that must be heard
        // and saved.
        m.volume().SetValue(-30);
        // Going through the real button also closes this round of settings, so the panel has to be
        // opened again before the slider is moved for the case itself.
        m.g.t->Find("SaveButton")->GetComponent<UIButton>()->Press();
        ASSERT_EQ(m.profile().settingVolumeLevel, -30);
        m.OpenSettings();
        // Setting the slider to -30 may have started the sound already. Stopping it here makes
        // isPlaying() below prove that the case's own change started it.
        test.Stop();
        m.volume().SetValue(slider);
        EXPECT_TRUE(test.isPlaying()) << "the test sound plays on a change";
        EXPECT_FLOAT_EQ(m.MasterLevel(), slider < -50 ? -80 : slider) << "heard before it is saved";
        m.g.t->Find("SaveButton")->GetComponent<UIButton>()->Press();
        EXPECT_EQ(m.profile().settingVolumeLevel, stored) << slider;
        // SAVE changes the profile at once, but the store is written by a periodic save. A little
        // over a second lets that save come round before the store is read; the default of 1
        // cannot be mistaken for a stored volume, as no case expects it.
        m.g.t.RunSeconds(1.1);
        EXPECT_EQ(StoreSystem::Of(m.g.t.engine())->GetInt("Volume", 1), stored);
    }
}

// Two sources of the level are told apart here: the stored -30, which the mixer must have without
// the settings panel being opened, and the slider's -5, which lasts only as long as the menu that
// tried it.
TEST(MenuMain, TheStoredVolumeDrivesTheSoundFromStartAndAnUnsavedTryIsDropped) {
    GameHarness g(InMenu());
    StoreSystem::Of(g.t.engine())->SetInt("Volume", -30);
    g.Boot();
    g.t.RunFrames(2);
    float level = 0;
    AudioMixer& mixer = g.t->GetSystem<AudioSystem>()->mixer();
    mixer.GetFloat(UserProfileModule::kVolumeParameter, level);
    EXPECT_FLOAT_EQ(level, -30);
    MenuMain& menu = *g.t->FindObjectOfType<MenuMain>();
    // The panel is filled first, so that the slider starts from the profile's value and the change
    // to -5 is the player's own.
    menu.LoadSettings();
    menu.volumeSliderObject->GetComponent<UISlider>()->SetValue(-5);
    mixer.GetFloat(UserProfileModule::kVolumeParameter, level);
    EXPECT_FLOAT_EQ(level, -5);
    g.t->LoadScene("1_Menu2Players");  // leaving without saving
    g.t.RunFrames(2);
    mixer.GetFloat(UserProfileModule::kVolumeParameter, level);
    // Nothing was saved, so leaving the scene has to bring the mixer from -5 back to the profile's
    // -30.
    EXPECT_FLOAT_EQ(level, -30);
}

// Opacity steps 100, 0, 30, 60 and back to 100; size steps 1, 1.25, 0.75 and back to 1. Both loops
// go once round from the default, so the last row also proves the wrap.
TEST(MenuMain, SizeAndOpacityCycleFromTheProfilesValueNotTheLabel) {
    Menu m;
    m.OpenSettings();
    UIText& look = *m.menu().joystickAppearanceText;
    EXPECT_EQ(look.text, "100%");
    const std::pair<const char*, int> opacity[] = {{"HIDE", 0}, {"30%", 30}, {"60%", 60}, {"100%", 100}};
    for (auto [text, value] : opacity) {
        m.menu().SetJoystickAppearance();
        EXPECT_EQ(look.text, text);
        EXPECT_EQ(m.profile().settingJoystickAppearance, value);
    }
    UIText& size = *m.menu().joystickSizeText;
    const std::pair<const char*, float> sizes[] = {{"x1.25", 1.25f}, {"x0.75", 0.75f}, {"x1", 1.0f}};
    for (auto [text, value] : sizes) {
        m.menu().SetJoystickSize();
        EXPECT_EQ(size.text, text);
        EXPECT_FLOAT_EQ(m.profile().settingJoystickSize, value);
    }
    // The label only shows the value: whatever it reads, a press steps on from the profile's
    // value and shows the new one.
    size.text = look.text = "?";
    // These values differ from where the loops ended (1 and 100), so a step taken from a
    // remembered position would show. From 0.75 the next size is 1, and from 30 the next opacity
    // is 60.
    m.profile().settingJoystickSize = 0.75f;
    m.profile().settingJoystickAppearance = 30;
    m.menu().SetJoystickSize();
    m.menu().SetJoystickAppearance();
    EXPECT_EQ(size.text, "x1");
    EXPECT_EQ(look.text, "60%");
    EXPECT_FLOAT_EQ(m.profile().settingJoystickSize, 1);
    EXPECT_EQ(m.profile().settingJoystickAppearance, 60);
}

// Neither 2.0 nor 45 is a step of its cycle, so there is no label of their own to show. The labels
// fall back to x1 and 100%. The values are stored before Boot, since the profile reads them at the
// start.
TEST(MenuMain, StoredSettingsOutsideTheCyclesShowTheirFirstStep) {
    GameHarness g(InMenu());
    StoreSystem::Of(g.t.engine())->SetFloat("JoystickSize", 2.0f);
    StoreSystem::Of(g.t.engine())->SetInt("JoystickAppearance", 45);
    g.Boot();
    g.t.RunFrames(2);
    MenuMain& menu = *g.t->FindObjectOfType<MenuMain>();
    menu.LoadSettings();
    EXPECT_EQ(menu.joystickSizeText->text, "x1");
    EXPECT_EQ(menu.joystickAppearanceText->text, "100%");
}

// Toggles send the same event whether the player or the code sets them, so the menu needs a gate:
// canShowJoystickSetButton is true from the filling of the panel until SAVE, and a type is taken
// only in between. Without it, filling the panel could overwrite the type it is showing.
TEST(MenuMain, AJoystickTypeCountsOnlyBetweenFillingThePanelAndSavingIt) {
    Menu m;
    UserProfileModule& p = m.profile();
    m.toggle(m.menu().joystick3Object).SetIsOn(true);
    EXPECT_EQ(p.settingJoystickType, 2) << "the panel is not filled yet";
    // A type other than the default 2 makes the next check meaningful: setting the toggles from
    // the profile must leave this 1 alone.
    p.settingJoystickType = 1;
    m.OpenSettings();  // its toggles are set from the profile: their events change nothing
    EXPECT_EQ(p.settingJoystickType, 1);
    EXPECT_TRUE(m.toggle(m.menu().joystick1Object).IsOn());
    EXPECT_TRUE(m.menu().canShowJoystickSetButton);
    m.toggle(m.menu().joystick2Object).SetIsOn(true);
    EXPECT_EQ(p.settingJoystickType, 2);
    m.g.t->Find("SaveButton")->GetComponent<UIButton>()->Press();
    EXPECT_FALSE(m.menu().canShowJoystickSetButton);
    // The toggle does move, but the gate is closed again, so the profile keeps the 2 that was
    // saved and the store receives that same 2.
    m.toggle(m.menu().joystick3Object).SetIsOn(true);
    EXPECT_EQ(p.settingJoystickType, 2) << "saved: no change until the panel is filled again";
    m.g.t.RunSeconds(1.1);
    EXPECT_EQ(StoreSystem::Of(m.g.t.engine())->GetInt("JoystickType", 0), 2);
}

// Type 1 is the floating stick, which has no fixed place to set. The button's state is checked
// both when the panel is filled and when the choice changes while it is open.
TEST(MenuMain, ThePlacementButtonIsHiddenForTheFloatingStick) {
    for (int type : {1, 2, 3}) {
        Menu m;
        m.profile().settingJoystickType = type;
        m.OpenSettings();
        EXPECT_EQ(m.menu().locatePositionButton->activeSelf(), type != 1) << "type " << type;
    }
    Menu m;
    m.profile().settingJoystickType = 1;
    m.OpenSettings();
    m.toggle(m.menu().joystick3Object).SetIsOn(true);
    EXPECT_TRUE(m.menu().locatePositionButton->activeSelf()) << "choosing a fixed stick brings it back";
}

// Every value set here differs from what an untouched panel might show, and all are set before the
// panel opens, because filling it is what copies them to the controls.
TEST(MenuMain, TheSettingsPanelIsFilledFromTheProfile) {
    Menu m;
    UserProfileModule& p = m.profile();
    p.playerNick = "Kit";
    p.settingVibrationInGame = false;
    p.settingShowDebugInfo = true;
    p.settingVolumeLevel = -40;
    m.OpenSettings();
    EXPECT_EQ(m.menu().nickInputField->Text(), "Kit");
    EXPECT_FALSE(m.toggle(m.menu().vibrationCheckBox).IsOn());
    EXPECT_TRUE(m.toggle(m.menu().showDebugCheckBox).IsOn());
    EXPECT_FLOAT_EQ(m.volume().Value(), -40);
    // Comparing the menu's own field as well as the slider shows that filling the panel ran the
    // change handler and did not just move the handle.
    EXPECT_FLOAT_EQ(m.menu().volume, -40) << "the slider's change went through SetVolume";
    // No id: offline, then online; an id shows as it is.
    EXPECT_EQ(m.menu().userIDText->text, MenuMain::kOfflineText);
    // Going online does not by itself refill the line at this point in the test; LoadSettings is
    // called again to choose between the two texts for a missing id.
    Modules::Of(m.g.t.engine()).app->internetAvailable = true;
    m.menu().LoadSettings();
    EXPECT_EQ(m.menu().userIDText->text, MenuMain::kGetIdText);
    p.playerID = "G-42";
    // LoadSettings is not called this time. The id must appear through the menu's own periodic
    // refresh, which a little over a second covers.
    m.g.t.RunSeconds(1.1);  // the line follows a sign-in that completes while the panel is open
    EXPECT_EQ(m.menu().userIDText->text, "G-42");
    // The vibration and debug toggles change the profile at once.
    m.toggle(m.menu().vibrationCheckBox).SetIsOn(true);
    m.toggle(m.menu().showDebugCheckBox).SetIsOn(false);
    EXPECT_TRUE(p.settingVibrationInGame);
    EXPECT_FALSE(p.settingShowDebugInfo);
}

// The play server's address: shown from the profile, stored by SAVE when it is a WebSocket
// address, refused with the reason (and the one before kept) when it is not, cleared when blank.
TEST(MenuMain, ThePlayServerFieldTakesOnlyAWebSocketAddress) {
    // One menu serves all the cases, so their order matters: the address kept by the first is what
    // the two refused ones must leave in place, and the blank one finally clears it.
    Menu m;
    UserProfileModule& p = m.profile();
    p.playServer2Players = "ws://127.0.0.1:8090/";
    m.OpenSettings();
    UIInputField& field = *m.menu().playServerInputField;
    EXPECT_EQ(field.Text(), "ws://127.0.0.1:8090/");
    struct Case {
        const char* typed;
        const char* kept;
        const char* says;  // the box's reason, or "" for no box
    };
    // The first address is stored without its surrounding blanks. The third has the right scheme
    // but its port, 99999, is above the highest possible 65535, so the reason names the port.
    // Blanks alone count as an empty field, which is a valid way to remove the address and brings
    // no box.
    for (const Case& c : {Case{"  wss://play.example.org:9/x ", "wss://play.example.org:9/x", ""},
                          Case{"http://play.example.org/", "wss://play.example.org:9/x", "ws:// or wss://"},
                          Case{"ws://host:99999/", "wss://play.example.org:9/x", "port"}, Case{"   ", "", ""}}) {
        field.SetText(c.typed);
        m.menu().SaveSettingsButton();
        m.g.t.RunFrames(1);
        EXPECT_EQ(p.playServer2Players, c.kept) << c.typed;
        GameObject* box = m.g.t->Find("MessageBox(Clone)");
        // The first character of says is zero only for an empty string, so a box is expected
        // exactly when the case names a reason.
        EXPECT_EQ(box != nullptr, *c.says != 0) << c.typed;
        if (box) {
            std::string said;
            // The texts of all the box's children are joined, so the check does not depend on
            // which label holds the general message and which the reason.
            for (auto* text : box->GetComponentsInChildren<UIText>()) said += text->text;
            EXPECT_NE(said.find(MenuMain::kBadPlayServer), std::string::npos) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(field.Text(), p.playServer2Players) << "the field shows what is kept";
            // The box must be gone before the next case, or Find would return this one and a
            // missing or unexpected box would go unnoticed. Destroy takes effect by the end of the
            // frame, hence the extra frame.
            m.g.t->Destroy(*box);
            m.g.t.RunFrames(1);
        }
    }
    // The full save writes it under its key, and the next run reads it back.
    p.playServer2Players = "ws://[::1]:7000/";
    // The address was put into the profile directly, without SAVE, so the full save has to be
    // requested by hand. It happens on the next periodic save, not on this line.
    p.needSaveAllTrigger = true;
    m.g.t.RunSeconds(1.1);
    EXPECT_EQ(StoreSystem::Of(m.g.t.engine())->GetString("PlayServer2Players"), "ws://[::1]:7000/");
}

// The opening belongs to the run, not to the scene: firstRunFlag is cleared by the first menu and
// lives in the app module, which outlasts scene loads. A second visit to the same scene therefore
// starts in Idle.
TEST(MenuMain, TheFirstMenuOfARunPlaysTheOpeningAndLaterOnesDoNot) {
    Menu m;
    Animator& opening = *m.g.t->Find("MenuCanvas")->GetComponent<Animator>();
    EXPECT_TRUE(opening.GetBool("RunAnimation"));
    EXPECT_FALSE(Modules::Of(m.g.t.engine()).app->firstRunFlag);
    EXPECT_EQ(opening.CurrentStateName(), "Opening");
    // 7000 lies between 5001 and 15000, so the later menu must show level 2. The score changes
    // while the first menu is up, which proves that the new one reads the profile afresh.
    m.profile().playerScore = 7000;
    m.g.t->LoadScene("1_Menu2Players");
    m.g.t.RunFrames(2);
    m.g.t->LoadScene("1_Menu");
    m.g.t.RunFrames(2);
    // The first animator went with its scene, so the canvas is looked up again instead of using
    // the earlier reference.
    Animator& again = *m.g.t->Find("MenuCanvas")->GetComponent<Animator>();
    EXPECT_FALSE(again.GetBool("RunAnimation"));
    EXPECT_EQ(again.CurrentStateName(), "Idle");
    EXPECT_EQ(m.g.t->FindObjectOfType<MenuMain>()->scoreLineText->text, "Your level: 2, Your score: 7000")
        << "without the opening the line is filled at once";
    EXPECT_EQ(m.g.run().constructedLevel, 0);
}

// Quitting takes two presses: the first only brings up the question, the second quits. The log is
// prepared on the way out, and only when debug information is switched on; the game quits in both
// cases.
TEST(MenuMain, QuitWritesTheClientLogOnlyWithDebugInformation) {
    for (bool debug : {false, true}) {
        Menu m;
        m.profile().settingShowDebugInfo = debug;
        m.g.t->Find("QuitButton")->GetComponent<UIButton>()->Press();
        EXPECT_EQ(m.g.fakes.application->quitCalls, 0) << "asked first";
        ASSERT_NE(m.g.t->Find("ButtonYes"), nullptr);
        m.g.t->Find("ButtonYes")->GetComponent<UIButton>()->Press();
        EXPECT_EQ(Modules::Of(m.g.t.engine()).app->preparedClientLogs, debug ? 1 : 0);
        EXPECT_EQ(m.g.fakes.application->quitCalls, 1);
    }
}

// The periodic save has no chance to run here, so the nick reaches the file only if quitting
// itself writes what is pending. A real file is used because the result is read after the game has
// gone.
TEST(MenuMain, ASaveAskedForJustBeforeTheGameEndsIsWritten) {
    test::TempDir dir;
    const std::string path = dir.File("store.db");
    {
        GameHarnessOptions o = InMenu();
        o.storePath = path;
        GameHarness g(o);
        g.Boot();
        g.t.RunFrames(2);
        MenuMain& menu = *g.t->FindObjectOfType<MenuMain>();
        menu.LoadSettings();
        menu.nickInputField->SetText("Quick");
        menu.SaveSettingsButton();
        // The harness is destroyed at the end of this block, so the game has let go of the file
        // before a second store opens it below.
        menu.ApplicationQuit();  // before the next save tick
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetString("Nick", ""), "Quick");
}

// The fake application records addresses instead of opening them. With the page set, one press
// adds one entry; with it empty, Rate adds none and says so in one log line. OpenURL does not
// depend on the store page.
TEST(MenuMain, RateOpensTheStorePageAndOnlyIfThereIsOne) {
    Menu m;
    m.g.t->Find("RateButton")->GetComponent<UIButton>()->Press();
    ASSERT_EQ(m.g.fakes.application->openedUrls.size(), 1u);
    EXPECT_EQ(m.g.fakes.application->openedUrls[0], m.g.fakes.application->storePage);
    m.g.fakes.application->storePage.clear();
    std::vector<std::string> said;
    logging::SetConsoleSink([&](LogLevel, const std::string& line) { said.push_back(line); });
    m.menu().Rate();
    // The sink refers to the local vector, so it is taken off before that vector goes out of
    // scope.
    logging::SetConsoleSink(nullptr);
    EXPECT_EQ(m.g.fakes.application->openedUrls.size(), 1u);
    EXPECT_EQ(said, std::vector<std::string>{"no store page is set (--store-page URL); nothing to open"});
    m.menu().OpenURL("https://127.0.0.1/news");
    EXPECT_EQ(m.g.fakes.application->openedUrls.back(), "https://127.0.0.1/news");
}

// The nick is the only thing prepared here, and it is stored before Boot so that the menu already
// finds a tester when it starts. The (Clone) suffix marks an object made from a template at run
// time.
TEST(MenuMain, ATestersMenuOpensTheTesterConsole) {
    GameHarness g(InMenu());
    StoreSystem::Of(g.t.engine())->SetString("Nick", "ProbeKit");
    g.Boot();
    g.t.RunFrames(3);
    EXPECT_NE(g.t->Find("TesterConsole(Clone)"), nullptr);
}

TEST(MenuMain, TheWaysOnLoadTheirScenes) {
    const std::pair<const char*, const char*> ways[] = {{"OnePlayerButton", "2_SelectLevel"},
                                                        {"TwoPlayersButton", "1_Menu2Players"},
                                                        {"ConstructionButton", "5_Editor"}};
    // A fresh menu is needed for every way, since a press leaves the scene and takes the buttons
    // with it. The new scene becomes active on the next frame.
    for (auto [button, scene] : ways) {
        Menu m;
        m.g.t->Find(button)->GetComponent<UIButton>()->Press();
        m.g.t.RunFrames(1);
        EXPECT_EQ(m.g.t->ActiveScene(), scene);
    }
    // The shop is a panel opened over the menu and not a scene of its own, so the active scene
    // must stay the same.
    Menu m;
    m.g.t->Find("ShopButton")->GetComponent<UIButton>()->Press();
    m.g.t.RunSeconds(1.1);  // a new player's free coin first, then the shop
    EXPECT_NE(m.g.t->Find("BonusShop(Clone)"), nullptr);
    EXPECT_EQ(m.g.t->ActiveScene(), "1_Menu");
}

// A page cannot quit and a build may have no store page: those buttons are not offered, and the
// row they leave is centred again.
TEST(MenuMain, TheMenuOffersOnlyTheWaysThatLeadSomewhere) {
    // canQuit and storePage are independent, so all four combinations are tried. The first two
    // buttons are in every row; the last two come and go.
    struct Case {
        bool canQuit;
        const char* storePage;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {true, "https://127.0.0.1/store", {"SettingsButton", "ShopButton", "RateButton", "QuitButton"}},
        {false, "https://127.0.0.1/store", {"SettingsButton", "ShopButton", "RateButton"}},
        {true, "", {"SettingsButton", "ShopButton", "QuitButton"}},
        {false, "", {"SettingsButton", "ShopButton"}}};
    for (const Case& c : cases) {
        // Menu cannot be used here: it boots in its constructor, and both settings must be on the
        // fake application before the menu decides which buttons to offer.
        GameHarness g{InMenu()};
        g.fakes.application->canQuit = c.canQuit;
        g.fakes.application->storePage = c.storePage;
        g.Boot();
        g.t.RunSeconds(2);  // past the menu's opening
        EXPECT_EQ(g.t->Find("QuitButton") != nullptr, c.canQuit);
        EXPECT_EQ(g.t->Find("RateButton") != nullptr, *c.storePage != 0);
        // Both ends start far beyond any screen position, so the first button replaces them. The
        // middle of the outermost edges must be 480 whatever the number of buttons: edges at 300
        // and 660 would pass, while a row that merely lost its last button would lie too far left.
        float left = 1e9f, right = -1e9f;
        for (const std::string& name : c.row) {
            GameObject* b = g.t->Find(name);
            ASSERT_NE(b, nullptr) << name;
            const PixelRect r = RectTransform::FrameOf(*b).ScreenRect();
            left = std::min(left, static_cast<float>(r.x));
            right = std::max(right, static_cast<float>(r.x + r.w));
        }
        EXPECT_NEAR((left + right) / 2, 480, 1) << c.row.size() << " buttons";
    }
}

}  // namespace
}  // namespace iv
