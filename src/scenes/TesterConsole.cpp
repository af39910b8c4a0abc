#include "scenes/TesterConsole.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIText.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"
#include "shell/TestConsole.h"

namespace iv::scenes {

namespace {
// Every button is a finger's square (62 screen pixels: 44 CSS pixels on a phone that shows the
// screen at 0.72), the hit areas edge to edge, the faces a little smaller so the gaps show.
constexpr float kStep = 62;
constexpr Vec2 kFace{58, 58};
// The wide screen: four rows of four in the margin left of the field, from under the menu
// button (its foot 71 pixels from the top) to over the on-screen pad (its area 325 from the top).
constexpr Vec2 kPanelAt{-352, 70};
constexpr Vec2 kPanelSize{4 * kStep + 4, 4 * kStep + 2};
constexpr int kWideColumns = 4;
// The tall screen: the margins are the HUD's and the controls', so two rows lie over the top of
// the field (where a tester looks least: the enemies' spawn row is under them for a moment).
constexpr Vec2 kTallPanelAt{0, 386};
// The tall menu keeps its name plate at the top: there the rows stand between QUIT and the banner.
constexpr Vec2 kTallMenuPanelAt{0, -300};
constexpr int kTallColumns = 7;
constexpr Vec2 kTallPanelSize{kTallColumns * kStep + 8, 2 * kStep + 8};

// Where the n-th of `count` buttons sits on its panel, `columns` a row, the last row centred.
Vec2 Slot(int n, int count, int columns, int rows) {
    const int row = n / columns, column = n % columns;
    const int inRow = std::min(columns, count - row * columns);
    return {(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * kStep,
            (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * kStep};
}

// A square button of the screens' colours; its face shows a bonus's picture or a word or two.
UIButton& ConsoleButton(GameObject& parent, const std::string& name, const std::string& label,
                        const std::string& picture) {
    Engine& e = parent.engine();
    UIImage& face = AddBlock(e, parent, name, Color::White(), {0, 0}, kFace, true);
    AddBlock(e, face.gameObject(), "Light", Color{1, 1, 1, 0.22f}, {0, kFace.y / 2 - 2}, {kFace.x - 4, 2});
    auto& button = face.gameObject().AddComponent<UIButton>();
    button.normalColor = Color::FromBytes(70, 92, 160);
    button.highlightedColor = Color::FromBytes(104, 130, 210);
    button.pressedColor = Color::FromBytes(46, 58, 110);
    button.selectedColor = Color::FromBytes(214, 118, 20);
    button.navigable = false;  // a tester's tool: mouse and touch only, never the game's keys
    if (!picture.empty()) AddImage(e, face.gameObject(), "Picture", picture, {0, 0}, {40, 40});
    UIText& text = AddLabel(e, face.gameObject(), "Label", {0, 0}, kFace, 2);
    text.text = label;
    text.color = kTextColour;
    text.raycastTarget = false;
    return button;
}

// Wiping every stored key cannot be undone: the button asks for a second press within 3 s.
class PressTwice : public Component {
public:
    std::function<void()> action;
    ComponentRef<UIText> label;
    std::string idleText;

    // The first press arms the button; a second one within the window runs the action. After a
    // press at 10 s, one at 12.5 s wipes, while one at 13.5 s just asks again. Disarming before
    // the action means that a further press has to be confirmed anew.
    void Press() {
        const double now = engine().time().realtimeSinceStartup;
        if (armedAt >= 0 && now - armedAt <= kWindow) {
            armedAt = -1;
            if (action) action();
            Say("WIPED");
            saidAt = now;
        } else {
            armedAt = saidAt = now;
            Say("SURE?");
        }
    }
    // Restores the idle text once a message has stood for the window. Clearing both times is safe,
    // because armedAt is either -1 or equal to saidAt.
    void Update() override {
        if (saidAt >= 0 && engine().time().realtimeSinceStartup - saidAt > kWindow) {
            armedAt = saidAt = -1;
            Say(idleText);
        }
    }

private:
    static constexpr double kWindow = 3;
    void Say(const std::string& text) {
        if (label) label->text = text;
    }
    // Time of the arming press in seconds, or -1 when not armed.
    double armedAt = -1;
    // Time the current message was put up, or -1 while the idle text shows.
    double saidAt = -1;
};

void BuildConsole(GameObject& root) {
    Engine& e = root.engine();
    root.AddComponent<Canvas>().sortingOrder = kTesterConsoleCanvasOrder;
    auto& console = root.AddComponent<TestConsole>();
    ComponentRef<TestConsole> self(console);

    UIImage& title = AddBlock(e, root, "Title", Color::FromBytes(90, 30, 30), {-330, 230}, {132, 24}, true);
    UIText& titleText = AddLabel(e, title.gameObject(), "Text", {0, 0}, {132, 24}, 2);
    titleText.text = "TESTER";
    titleText.color = kValueColour;
    titleText.raycastTarget = false;
    // The tall screen: over the field's top edge, above the panel's left end.
    const Vec2 tallAt = e.ActiveScene() == "1_Menu" ? kTallMenuPanelAt : kTallPanelAt;
    TallAt(title.gameObject(), {tallAt.x - kTallPanelSize.x / 2 + 66, tallAt.y + kTallPanelSize.y / 2 + 12});

    GameObject& buttons = AddPanel(e, root, "Buttons", kPanelAt, kPanelSize);
    TallPanel(buttons, tallAt, kTallPanelSize);
    struct Entry {
        const char* object;
        const char* label;    // a face's word or two, four letters a line
        const char* picture;  // or the bonus's own picture
    };
    constexpr Entry kEntries[] = {{"WinButton", "WIN", ""},
                                  {"NPCStopButton", "STOP\nNPC", ""},
                                  {"BonusStarButton", "", "bonus_star"},
                                  {"BonusGunButton", "", "bonus_gun"},
                                  {"BonusShieldButton", "", "bonus_shield"},
                                  {"BonusPantoneButton", "", "bonus_pantone"},
                                  {"BonusShovelButton", "", "bonus_shovel"},
                                  {"BonusTimeButton", "", "bonus_time"},
                                  {"BonusLiveButton", "", "bonus_life"},
                                  {"BonusBombButton", "", "bonus_bomb"},
                                  {"OpenLevelsButton", "OPEN\nALL", ""},
                                  {"SetPlayerIDButton", "TEST\nID", ""},
                                  {"ClearLocalDataButton", "WIPE\nDATA", ""}};
    constexpr int kCount = static_cast<int>(std::size(kEntries));
    std::vector<UIButton*> made;
    for (int n = 0; n < kCount; ++n) {
        UIButton& button = ConsoleButton(buttons, kEntries[n].object, kEntries[n].label, kEntries[n].picture);
        const Vec2 wide = Slot(n, kCount, kWideColumns, (kCount + kWideColumns - 1) / kWideColumns);
        button.gameObject().SetLocalPosition({wide.x, wide.y, 0});
        TallAt(button.gameObject(), Slot(n, kCount, kTallColumns, (kCount + kTallColumns - 1) / kTallColumns));
        made.push_back(&button);
    }
    made[0]->onClick.AddOperation(root, "Win");
    made[1]->onClick.AddOperation(root, "NPCStop");
    for (int n = 2; n < 10; ++n) {
        std::string bonus = std::string(kEntries[n].object).substr(5);  // "BonusStarButton" -> "Star"
        bonus.resize(bonus.size() - 6);
        made[static_cast<size_t>(n)]->onClick.AddListener([self, bonus] {
            if (self) self->Bonus(bonus);
        });
    }
    made[10]->onClick.AddOperation(root, "OpenLevels");
    made[11]->onClick.AddOperation(root, "SetPlayerID");
    UIButton& wipe = *made[12];
    auto& twice = wipe.gameObject().AddComponent<PressTwice>();
    twice.label = wipe.gameObject().FindChild("Label")->GetComponent<UIText>();
    twice.idleText = kEntries[12].label;
    twice.action = [self] {
        if (self) self->ClearLocalData();
    };
    ComponentRef<PressTwice> confirm(twice);
    wipe.onClick.AddListener([confirm] {
        if (confirm) confirm->Press();
    });
}
}  // namespace

void RegisterTesterConsoleTemplate(Engine& engine) { engine.RegisterTemplate(kTesterConsoleTemplate, BuildConsole); }

// Here TestConsole carries the template's name, while the one on the built panel is left without
// it and receives the button operations.
void AddTesterConsoleLauncher(Engine& engine) {
    engine.CreateObject("TesterConsoleLauncher").AddComponent<TestConsole>().consolePrefab = kTesterConsoleTemplate;
}

}  // namespace iv::scenes
