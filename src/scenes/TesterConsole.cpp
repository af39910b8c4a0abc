#include "scenes/TesterConsole.h"

#include <functional>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIText.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"
#include "shell/TestConsole.h"

namespace iv::scenes {

namespace {
// The left panel beside the field, below the menu button and above the on-screen pad.
constexpr float kColumnX = -352;
constexpr float kTopRowY = 178;
constexpr Vec2 kConsoleButton{116, 24};
constexpr float kRowStep = 26;

// The screens' button in the compact size a panel of thirteen needs.
UIButton& SmallButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 at) {
    Engine& e = parent.engine();
    UIImage& face = AddBlock(e, parent, name, Color::White(), at, kConsoleButton, true);
    AddBlock(e, face.gameObject(), "Light", Color{1, 1, 1, 0.22f}, {0, kConsoleButton.y / 2 - 2},
             {kConsoleButton.x - 4, 2});
    auto& button = face.gameObject().AddComponent<UIButton>();
    button.normalColor = Color::FromBytes(70, 92, 160);
    button.highlightedColor = Color::FromBytes(104, 130, 210);
    button.pressedColor = Color::FromBytes(46, 58, 110);
    button.selectedColor = Color::FromBytes(214, 118, 20);
    button.navigable = false;  // a tester's tool: mouse and touch only, never the game's keys
    UIText& text = AddLabel(e, face.gameObject(), "Label", {0, 0}, kConsoleButton, 2);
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
    double armedAt = -1;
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
    TallAt(title.gameObject(), {-190, 452});  // the tall screen: the column at its top left

    GameObject& buttons = AddPanel(e, root, "Buttons", {kColumnX, 100}, {256, 200});
    TallAt(buttons, {-130, 322});
    int slot = 0;
    auto add = [&](const std::string& objectName, const std::string& label) -> UIButton& {
        const float x = kColumnX + (slot % 2 == 0 ? -60.0f : 60.0f) - kColumnX;
        const float y = kTopRowY - kRowStep * static_cast<float>(slot / 2) - 100;
        ++slot;
        return SmallButton(buttons, objectName, label, {x, y});
    };
    add("WinButton", "WIN").onClick.AddOperation(root, "Win");
    add("NPCStopButton", "STOP NPC").onClick.AddOperation(root, "NPCStop");
    const std::pair<const char*, const char*> bonuses[] = {
        {"Star", "STAR"},     {"Gun", "GUN"},   {"Shield", "SHIELD"}, {"Pantone", "PANTONE"},
        {"Shovel", "SHOVEL"}, {"Time", "TIME"}, {"Live", "LIVE"},     {"Bomb", "BOMB"}};
    for (const auto& [bonus, label] : bonuses) {
        std::string name = bonus;
        add(std::string("Bonus") + bonus + "Button", label).onClick.AddListener([self, name] {
            if (self) self->Bonus(name);
        });
    }
    add("OpenLevelsButton", "OPEN ALL").onClick.AddOperation(root, "OpenLevels");
    add("SetPlayerIDButton", "TEST ID").onClick.AddOperation(root, "SetPlayerID");
    UIButton& wipe = add("ClearLocalDataButton", "WIPE DATA");
    auto& twice = wipe.gameObject().AddComponent<PressTwice>();
    twice.label = wipe.gameObject().FindChild("Label")->GetComponent<UIText>();
    twice.idleText = "WIPE DATA";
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

void AddTesterConsoleLauncher(Engine& engine) {
    engine.CreateObject("TesterConsoleLauncher").AddComponent<TestConsole>().consolePrefab = kTesterConsoleTemplate;
}

}  // namespace iv::scenes
