#include "scenes/MenuScene.h"

#include <memory>

#include "ads/AdManager.h"
#include "battle/JoystickLocation.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "platform/ui/UIToggleGroup.h"
#include "scenes/BattleTemplates.h"
#include "scenes/BonusShopTemplates.h"
#include "scenes/JoystickTemplates.h"
#include "scenes/MenuWidgets.h"
#include "scenes/TesterConsole.h"
#include "shell/EscapeButton.h"
#include "shell/InitialSelection.h"
#include "shell/MenuMain.h"
#include "shell/MenuOpening.h"
#include "shell/PanelSwitch.h"
#include "shell/SelectionCursor.h"
#include "shell/WindowOpener.h"

namespace iv::scenes {

namespace {
constexpr float kFramesPerSecond = 10;

// "RunAnimation" chooses at the menu's first frame: the opening, or straight to rest.
std::shared_ptr<AnimatorController> OpeningController() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Start";
    c->AddState("Start", {""}, kFramesPerSecond);
    // The length of this state comes from its frame count: 1.6 s at 10 frames a second makes 16
    // frames. The cast drops a fraction, so 1.65 s would give 16 frames as well.
    c->AddState("Opening", std::vector<std::string>(static_cast<size_t>(kMenuOpeningSeconds * kFramesPerSecond), ""),
                kFramesPerSecond, false);
    c->AddState("Idle", {""}, kFramesPerSecond);
    // The default is false, so unless the parameter is set before Start is left, the menu goes
    // straight to Idle.
    c->AddBool("RunAnimation", false);
    c->AddTransition({"Start", "Opening", {{"RunAnimation", ConditionMode::IsTrue, 0}}, false});
    c->AddTransition({"Start", "Idle", {{"RunAnimation", ConditionMode::IsFalse, 0}}, false});
    // There is no condition to meet here; the last flag, false on both ways out of Start, is set
    // for this transition alone.
    c->AddTransition({"Opening", "Idle", {}, true});
    return c;
}

// The operation is looked up by its name, so the compiler does not notice a misspelt one; it has
// to match a name the target knows.
void Bind(UIButton& button, GameObject& target, const char* operation) {
    button.onClick.AddOperation(target, operation);
}

// The settings' rows on the tall screen, from the top (a finger's height, 62 pixels or more,
// between controls stacked one over the other), and the column of the controls.
constexpr float kTallRows[] = {300, 236, 172, 108, 40, -30, -94, -160, -206, -262, -308, -372};
constexpr float kTallControlX = 150;
// The rows of the nickname, the play server and the user id: a label and its control side by side.
constexpr float kTallNick = -158, kTallServer = -222, kTallUserId = -286;

// A settings row's label at the left of the tall panel.
void TallRow(GameObject& panel, const std::string& name, float y) {
    if (GameObject* label = panel.FindChild(name)) TallAt(*label, {-140, y});
}

// A label at the left of a settings row.
void RowLabel(GameObject& panel, const std::string& name, const std::string& text, float x, float y) {
    // The label is placed by its centre, so half its width of 200 is added to turn x into the left
    // edge: -370 gives a box from -370 to -170.
    ShadowLabel(panel, name, text, {x + 100, y}, {200, 24}, 2, menu::kText, TextAlign::Left);
}

struct MainPanel {
    GameObject* panel;
    UIButton* onePlayer;
    UIButton* settings;
    UIButton* twoPlayers = nullptr;
    UIButton* construction = nullptr;
};

MainPanel BuildMainPanel(Engine& e, GameObject& canvas, MenuMain& menu, MenuOpening& opening) {
    GameObject& panel = Group(canvas, "MainPanel");
    GameObject& menuObject = menu.gameObject();
    auto enter = [&](GameObject& o, Vec2 from, float start, float end) {
        opening.entries.push_back({ObjectRef(o), from, start, end});
    };

    UIImage& title = Picture(panel, "Title", "menu_title", {0, 196}, {444, 60});
    TallAt(title.gameObject(), {0, 340});
    enter(title.gameObject(), {0, 200}, 0, 0.4f);
    UIText& level = ShadowLabel(panel, "ScoreLineText", "", {0, 140}, {640, 20}, 2, menu::kGold);
    menu.scoreLineText = &level;
    TallAt(level.gameObject(), {0, 280}, {500, 20});
    UISlider& bar = MenuSlider(panel, "ScoreLine", {0, 114}, {360, 14}, Color::FromBytes(120, 220, 110), false);
    menu.scoreLine = bar.gameObject();
    TallAt(bar.gameObject(), {0, 254});
    enter(level.gameObject(), {0, 260}, 0.1f, 0.5f);
    enter(bar.gameObject(), {0, 260}, 0.12f, 0.52f);

    struct Entry {
        const char* name;
        const char* label;
        const char* operation;
    };
    const Entry ways[] = {{"OnePlayerButton", "1 PLAYER", "OnePlayerGameButton"},
                          {"TwoPlayersButton", "2 PLAYERS", "LoadMenu2PlayersScene"},
                          {"ConstructionButton", "CONSTRUCTION", "ConstructionButton"}};
    MainPanel out{&panel, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        UIButton& b = MenuButton(panel, ways[i].name, ways[i].label, {0, 58.0f - 62.0f * i}, Plate::Large, 3);
        Bind(b, menuObject, ways[i].operation);
        TallAt(b.gameObject(), {0, 160.0f - 72.0f * i});
        enter(b.gameObject(), {i % 2 ? 720.0f : -720.0f, 0}, 0.25f + 0.08f * i, 0.6f + 0.08f * i);
        if (i == 0) out.onePlayer = &b;
        if (i == 1) out.twoPlayers = &b;
        if (i == 2) out.construction = &b;
    }

    // RATE only where there is a store page to open, QUIT only where the game can end itself (not
    // in a browser's page): no button that does nothing. The row stays centred, its gaps wide
    // enough for the cursor.
    const Application* app = e.GetSystem<Services>() ? &e.GetSystem<Services>()->application() : nullptr;
    const bool rate = !app || !app->StorePage().empty(), quit = !app || app->CanQuit();
    const int count = 2 + (rate ? 1 : 0) + (quit ? 1 : 0);
    const float rowY = -136, step = 198;
    int i = 0;
    auto rowButton = [&](const char* name, const char* label) -> UIButton& {
        UIButton& b =
            MenuButton(panel, name, label, {step * (static_cast<float>(i) - (count - 1) * 0.5f), rowY}, Plate::Medium);
        // Tall: two by two under the ways on, a finger's height apart (one alone in the middle).
        const bool alone = i % 2 == 0 && i == count - 1;
        TallAt(b.gameObject(), {alone ? 0.0f : (i % 2 ? 100.0f : -100.0f), -90.0f - 72.0f * static_cast<float>(i / 2)});
        enter(b.gameObject(), {0, -240}, 0.5f + 0.06f * i, 0.82f + 0.06f * i);
        ++i;
        return b;
    };
    UIButton& settings = rowButton("SettingsButton", "SETTINGS");
    // The shop, and every four hours a free coin on the way in.
    AttachShopButton(rowButton("ShopButton", "SHOP"));
    if (rate) Bind(rowButton("RateButton", "RATE"), menuObject, "Rate");
    if (quit) {
        UIButton& b = rowButton("QuitButton", "QUIT");
        Bind(b, menuObject, "AskToQuit");
        b.gameObject().AddComponent<EscapeButton>().selectFirst = true;
    }
    out.settings = &settings;

    // Two tanks face each other across the menu, on brick.
    for (int side : {-1, 1}) {
        GameObject& scenery = Group(panel, side < 0 ? "SceneryLeft" : "SceneryRight", {side * 392.0f, -8});
        Picture(scenery, "Tank", side < 0 ? "enemy_t1_right_0" : "player_c1_left_0", {0, 40}, {64, 64});
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                Picture(scenery, "Brick", "tile_brick_piece", {-24.0f + 16 * c, -8.0f - 16 * r}, {16, 16});
        TallAt(scenery, {side * 190.0f, -300});
        enter(scenery, {side * 260.0f, 0}, 0.2f, 0.7f);
    }
    return out;
}

struct SettingsParts {
    GameObject* panel;
    UISlider* volume;
    UIButton* save;
};

SettingsParts BuildSettingsPanel(Engine& e, GameObject& canvas, MenuMain& menu) {
    GameObject& panel = Panel(canvas, "SettingsPanel", {0, 28}, {780, 462});
    // Tall: one control a row at the right, a finger's height apart; the labels at the left.
    TallAt(panel, {0, 30}, {520, 800});
    GameObject& m = menu.gameObject();
    TallAt(ShadowLabel(panel, "Header", "SETTINGS", {0, 210}, {400, 30}, 3, menu::kGold).gameObject(), {0, 362});
    // Rows a finger's height (62 pixels) apart, SAVE clear of the banner at the foot. Labels at the left; controls in
    // two columns (centres x -80 and 300) or across both (the span -140 ... 360), lined up so that arrows and the stick
    // go straight from row to row.
    const float labelX = -370, left = -80, right = 300, across = 110, width = 500;

    RowLabel(panel, "VolumeLabel", "VOLUME", labelX, 162);
    TallRow(panel, "VolumeLabel", kTallRows[0]);
    UISlider& volume =
        MenuSlider(panel, "VolumeSlider", {across, 162}, {width, 18}, Color::FromBytes(110, 180, 255), true);
    volume.minValue = -80;
    volume.maxValue = 0;
    volume.SetValue(0, false);
    volume.onValueChanged.AddOperation(m, "SetVolume");
    TallAt(volume.gameObject(), {90, kTallRows[0]}, {280, 18});
    menu.volumeSliderObject = volume.gameObject();

    RowLabel(panel, "VibrationLabel", "VIBRATION", labelX, 100);
    TallRow(panel, "VibrationLabel", kTallRows[1]);
    UIToggle& vibration = CheckBox(panel, "VibrationCheckBox", {left, 100});
    vibration.onValueChanged.AddOperation(m, "CBVibration");
    TallAt(vibration.gameObject(), {kTallControlX, kTallRows[1]});
    menu.vibrationCheckBox = vibration.gameObject();
    TallAt(ShadowLabel(panel, "DebugLabel", "DEBUG INFO", {170, 100}, {120, 24}, 2, menu::kText, TextAlign::Left)
               .gameObject(),
           {-180, kTallRows[2]});
    UIToggle& debug = CheckBox(panel, "ShowDebugCheckBox", {right, 100});
    debug.onValueChanged.AddOperation(m, "CBShowDebug");
    TallAt(debug.gameObject(), {kTallControlX, kTallRows[2]});
    menu.showDebugCheckBox = debug.gameObject();

    RowLabel(panel, "JoystickLabel", "JOYSTICK", labelX, 38);
    TallRow(panel, "JoystickLabel", kTallRows[3]);
    GameObject& types = Group(panel, "JoystickTypes");
    auto& group = types.AddComponent<UIToggleGroup>();
    const char* typeNames[] = {"FLOAT", "PAD", "STICK"};
    ObjectRef* slots[] = {&menu.joystick1Object, &menu.joystick2Object, &menu.joystick3Object};
    ComponentRef<MenuMain> menuRef(menu);
    for (int t = 1; t <= 3; ++t) {
        UIToggle& toggle = ChoiceToggle(types, std::string("Joystick") + std::to_string(t), typeNames[t - 1],
                                        {left + 128.0f * (t - 1), 38}, group);
        toggle.onValueChanged.AddListener([menuRef, t](bool on) {
            if (on && menuRef) menuRef->SetJoystickType(t);
        });
        *slots[t - 1] = toggle.gameObject();
        TallAt(toggle.gameObject(), {-150.0f + 150.0f * (t - 1), kTallRows[4]});
    }
    // It shows the controls where the battle has them: a view, not a way to move them.
    UIButton& place = MenuButton(panel, "LocatePositionButton", "VIEW", {right, 38}, Plate::Small);
    Bind(place, m, "SetJoystickLocation");
    place.onClick.AddOperation(ObjectRef(e.Find("PlacementOpener")), "OpenWindow");
    menu.locatePositionButton = place.gameObject();
    TallAt(place.gameObject(), {kTallControlX, kTallRows[3]});

    RowLabel(panel, "SizeLabel", "SIZE", labelX, -24);
    TallRow(panel, "SizeLabel", kTallRows[5]);
    UIButton& size = MenuButton(panel, "JoystickSizeButton", "x1", {left, -24}, Plate::Small);
    Bind(size, m, "SetJoystickSize");
    menu.joystickSizeText = &LabelOf(size);
    TallAt(size.gameObject(), {kTallControlX, kTallRows[5]});
    TallAt(ShadowLabel(panel, "AppearanceLabel", "OPACITY", {170, -24}, {120, 24}, 2, menu::kText, TextAlign::Left)
               .gameObject(),
           {-180, kTallRows[6]});
    UIButton& look = MenuButton(panel, "JoystickAppearanceButton", "100%", {right, -24}, Plate::Small);
    Bind(look, m, "SetJoystickAppearance");
    menu.joystickAppearanceText = &LabelOf(look);
    TallAt(look.gameObject(), {kTallControlX, kTallRows[6]});

    // The nickname and the play server's address share a row; tall, each has a row of its own
    // with its label beside it, and the user id too.
    RowLabel(panel, "NickLabel", "NICKNAME", labelX, -86);
    menu.nickInputField = &TextField(panel, "NickInputField", {-60, -86}, {220, 36}, "TYPE A NAME", 16);
    TallRow(panel, "NickLabel", kTallNick);
    TallAt(menu.nickInputField->gameObject(), {105, kTallNick}, {300, 36});
    TallAt(ShadowLabel(panel, "PlayServerLabel", "SERVER", {115, -86}, {90, 24}, 2, menu::kText, TextAlign::Left)
               .gameObject(),
           {-140, kTallServer}, {200, 24});
    menu.playServerInputField =
        &TextField(panel, "PlayServerInputField", {280, -86}, {220, 36}, "WS://HOST:PORT/", 200);
    // An address is long: the field's own small letters.
    for (const char* part : {"Text", "Placeholder"})
        if (GameObject* label = menu.playServerInputField->gameObject().FindChild(part))
            label->GetComponent<UIText>()->fontScale = 1;
    TallAt(menu.playServerInputField->gameObject(), {105, kTallServer}, {300, 36});

    RowLabel(panel, "UserIDLabel", "USER ID", labelX, -148);
    TallRow(panel, "UserIDLabel", kTallUserId);
    UIButton& id = MenuButton(panel, "UserIDButton", "", {across, -148}, Plate::Wide);
    Bind(id, m, "GetIDButton");
    menu.userIDText = &LabelOf(id);
    // The widest plate does not fit the tall panel: the large one, and its label with it.
    TallAt(id.gameObject(), {105, kTallUserId}, PlateSize(Plate::Large)).OnShape([](GameObject& o, bool tall) {
        if (auto* image = o.GetComponent<UIImage>())
            image->sprite = MenuArt(o.engine(), tall ? "menu_plate_l" : "menu_plate_xl");
    });

    UIButton& save = MenuButton(panel, "SaveButton", "SAVE", {0, -210}, Plate::Medium);
    TallAt(save.gameObject(), {0, kTallRows[11]});
    Bind(save, m, "SaveSettingsButton");
    save.gameObject().AddComponent<EscapeButton>();
    panel.SetActive(false);
    return {&panel, &volume, &save};
}

// The placement screen: the field of the battle with the on-screen controls where the battle
// puts them, at the size and opacity the settings say.
void BuildPlacementScreen(GameObject& root) {
    Engine& e = root.engine();
    auto& location = root.AddComponent<JoystickLocation>();
    // Tall: the field at the top and the controls under it, where the tall battle has them (the
    // menu's camera shows 16 pixels a unit, centred on the screen).
    TallAt(root, {0, 13});
    for (int i = 0; i < 28; ++i)
        for (float y : {13.5f, -13.5f}) {
            GameObject& b = e.CreateObject("Border", &root);
            b.SetLocalPosition({-13.5f + static_cast<float>(i), y, 0});
            AddSprite(b, "border");
        }
    for (int i = 0; i < 26; ++i)
        for (float x : {-13.5f, 13.5f}) {
            GameObject& b = e.CreateObject("Border", &root);
            b.SetLocalPosition({x, 12.5f - static_cast<float>(i), 0});
            AddSprite(b, "border");
        }
    GameObject& eagle = e.CreateObject("Eagle", &root);
    eagle.SetLocalPosition({0, -12, 0});
    AddSprite(eagle, "eagle");
    GameObject& tank = e.CreateObject("Tank", &root);
    tank.SetLocalPosition({-4, -12, 0});
    AddSprite(tank, "player_c1_up_0");

    // The controls themselves are the battle's joystick, made by LoadJoystick.
    location.joystick1 = kJoystickTemplates[0];
    location.joystick2 = kJoystickTemplates[1];
    location.joystick3 = kJoystickTemplates[2];

    GameObject* cameraObject = e.FindWithTag("MainCamera");
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    GameObject& canvas = e.CreateObject("PlacementCanvas", &root);
    auto& c = canvas.AddComponent<Canvas>();
    c.worldCamera = camera;
    c.submitOnSpace = true;
    // Over the joystick's touch areas, so BACK takes its press.
    c.sortingOrder = kPlacementCanvasOrder;
    TallAt(ShadowLabel(canvas, "Header", "CONTROLS PREVIEW", {-300, 238}, {340, 30}, 2, menu::kGold).gameObject(),
           {-80, 452}, {300, 30});
    UIText& hint =
        ShadowLabel(canvas, "Hint", "YOUR CONTROLS IN BATTLE, AT THE SIZE AND OPACITY YOU CHOSE. TRY THEM HERE.",
                    {-346, 150}, {236, 100}, 2, menu::kDim, TextAlign::Left);
    hint.wrap = true;
    TallAt(hint.gameObject(), {0, -70}, {480, 60});
    UIButton& back = MenuButton(canvas, "BackButton", "BACK", {384, 238}, Plate::Medium);
    back.onClick.AddOperation(ObjectRef(e.Find("PlacementOpener")), "CloseWindow");
    TallAt(back.gameObject(), {180, 452});
    back.gameObject().AddComponent<EscapeButton>();
}

void BuildMenu(Engine& e) {
    Camera& camera = MenuCamera(e);

    GameObject& menuObject = e.CreateObject("MenuMain");
    auto& menu = menuObject.AddComponent<MenuMain>();
    auto& source = menuObject.AddComponent<AudioSource>();
    if (auto* audio = e.GetSystem<AudioSystem>()) {
        source.outputAudioMixerGroup = audio->mixer().FindGroup("General");
        menu.sndSoundTest = audio->Clip("sndSoundTest");
    }
    menu.audioSource = &source;

    GameObject& opener = e.CreateObject("PlacementOpener");
    auto& placement = opener.AddComponent<WindowOpener>();
    placement.windowTemplate = kPlacementTemplate;
    // The preview stands for the battle's screen, which has no banner: the menu's would cover
    // the field's foot and the controls, so it makes way while the preview is up.
    placement.onOpen = [](GameObject& window) {
        if (AdManager* ads = AdManager::Ins(window.engine()).Get()) ads->HideBanner();
        if (auto* location = window.GetComponent<JoystickLocation>()) location->LoadJoystick();
    };
    placement.onClose = [&e] {
        if (AdManager* ads = AdManager::Ins(e).Get()) ads->ShowBanner();
    };

    GameObject& canvas = MenuCanvasObject(e, "MenuCanvas", camera);
    canvas.AddComponent<Animator>().controller = OpeningController();
    SteelFrame(canvas);
    auto& opening = canvas.AddComponent<MenuOpening>();
    MainPanel main = BuildMainPanel(e, canvas, menu, opening);
    SettingsParts settings = BuildSettingsPanel(e, canvas, menu);

    auto& open = main.settings->gameObject().AddComponent<PanelSwitch>();
    open.show = settings.panel;
    open.hide = main.panel;
    open.select = settings.volume->gameObject();
    Bind(*main.settings, main.settings->gameObject(), "Switch");
    Bind(*main.settings, menuObject, "LoadSettings");
    auto& close = settings.save->gameObject().AddComponent<PanelSwitch>();
    close.show = main.panel;
    close.hide = settings.panel;
    close.select = main.settings->gameObject();
    Bind(*settings.save, settings.save->gameObject(), "Switch");

    placement.hideWhileOpen = canvas;
    placement.returnSelection = menu.locatePositionButton;

    // The tank that stands beside the chosen entry.
    UIImage& cursor = Picture(canvas, "Cursor", "player_c1_right_0", {0, 0}, {32, 32});
    auto& follow = cursor.gameObject().AddComponent<SelectionCursor>();
    follow.area = main.panel;
    follow.offset = {-26, 0};
    auto tread = std::make_shared<AnimatorController>();
    tread->AddState("Roll", {"player_c1_right_0", "player_c1_right_1"}, 6);
    cursor.gameObject().AddComponent<Animator>().controller = tread;

    auto& initial = canvas.AddComponent<InitialSelection>();
    initial.select = main.onePlayer->gameObject();
    initial.fromScene = {{"1_Menu2Players", ObjectRef(main.twoPlayers->gameObject())},
                         {"5_Editor", ObjectRef(main.construction->gameObject())}};
    AddTesterConsoleLauncher(e);
}
}  // namespace

void RegisterMenuScene(Engine& engine) {
    // The name must equal the opener's windowTemplate, and both use kPlacementTemplate for that.
    engine.RegisterTemplate(kPlacementTemplate, BuildPlacementScreen);
    engine.RegisterScene(kMenuScene, BuildMenu);
}

}  // namespace iv::scenes
