#include "scenes/Menu2PlayersScene.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "scenes/MenuScene.h"
#include "scenes/MenuWidgets.h"
#include "shell/Classic2PlayersGame.h"
#include "shell/Classic2PlayersMenu.h"
#include "shell/EscapeButton.h"
#include "shell/FriendLineUnit.h"
#include "shell/InitialSelection.h"
#include "shell/RatingTable.h"
#include "shell/SceneLink.h"
#include "shell/WindowOpener.h"

namespace iv::scenes {

namespace {
constexpr const char* kNoOnlinePlay = "Play with friends needs the online service, which this version does not have.";

UIButton& LineButton(GameObject& line, const char* name, const char* label, float x) {
    UIButton& b = MenuButton(line, name, label, {x, 0}, Plate::Small);
    b.gameObject().SetActive(false);
    return b;
}

// One line of the friend list, in its information mode.
FriendLineUnit& BuildFriendLine(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& line = Group(parent, name, at);
    auto& unit = line.AddComponent<FriendLineUnit>();
    unit.nickText = &ShadowLabel(line, "NickText", "", {-170, 0}, {180, 20}, 2, menu::kText, TextAlign::Left);
    unit.idTextLabel =
        ShadowLabel(line, "IdLabel", "ID", {-40, 0}, {40, 20}, 2, menu::kDim, TextAlign::Left).gameObject();
    unit.idText = &ShadowLabel(line, "IdText", "", {40, 0}, {120, 20}, 2, menu::kDim, TextAlign::Left);
    unit.infoText = &ShadowLabel(line, "InfoText", kNoOnlinePlay, {0, 0}, {560, 44}, 2, menu::kDim);
    TallAt(unit.infoText->gameObject(), {0, 0}, {460, 70});
    unit.infoText->wrap = true;
    unit.onlineStatus = Block(line, "OnlineStatus", {-272, 0}, {12, 12}, Color::FromBytes(90, 230, 110));
    unit.offlineStatus = Block(line, "OfflineStatus", {-272, 0}, {12, 12}, Color::FromBytes(110, 110, 120));
    UIButton& play = LineButton(line, "PlayButton", "PLAY", 210);
    play.onClick.AddOperation(line, "GameInvitation");
    unit.playButton = play.gameObject();
    UIButton& request = LineButton(line, "RequestButton", "ADD", 210);
    request.onClick.AddOperation(line, "AddFriend");
    unit.requestButton = request.gameObject();
    unit.acceptButton = LineButton(line, "AcceptButton", "ACCEPT", 90).gameObject();
    unit.declineButton = LineButton(line, "DeclineButton", "DECLINE", 210).gameObject();
    UIButton& cancel = LineButton(line, "CancelButton", "CANCEL", 210);
    cancel.onClick.AddOperation(line, "Cancel");
    unit.cancelButton = cancel.gameObject();
    for (ObjectRef* hidden : {&unit.onlineStatus, &unit.offlineStatus, &unit.idTextLabel}) (*hidden)->SetActive(false);
    for (UIText* hidden : {unit.nickText.Get(), unit.idText.Get()}) hidden->gameObject().SetActive(false);
    return unit;
}

void BuildRatingWindow(GameObject& root) {
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 20;
    canvas.submitOnSpace = true;
    canvas.modal = true;  // keys and pointers stay in the window while it is up
    root.AddComponent<RatingTable>();
    TallAt(Block(root, "Dim", {0, 0}, {960, 540}, Color::FromBytes(0, 0, 0, 170), true), {0, 0}, {540, 960});
    GameObject& panel = Panel(root, "Window", {0, 10}, {520, 320});
    ShadowLabel(panel, "Header", "RATING", {0, 124}, {300, 30}, 3, menu::kGold);
    ShadowLabel(panel, "Columns", "#   NICK            SCORE", {0, 70}, {440, 20}, 2, menu::kDim);
    ShadowLabel(panel, "Empty", "No ratings to show yet.", {0, 10}, {440, 20}, 2, menu::kText);
    UIButton& close = MenuButton(panel, "CloseButton", "CLOSE", {0, -112}, Plate::Medium);
    close.onClick.AddOperation(root, "BackButton");
    close.gameObject().AddComponent<EscapeButton>();
}

void BuildMenu2Players(Engine& e) {
    Camera& camera = MenuCamera(e);
    GameObject& menuObject = e.CreateObject("Classic2PlayersMenu");
    menuObject.AddComponent<Classic2PlayersMenu>();
    e.CreateObject("Classic2PlayersGame").AddComponent<Classic2PlayersGame>();

    GameObject& canvas = MenuCanvasObject(e, "Menu2PlayersCanvas", camera);
    SteelFrame(canvas);
    ShadowLabel(canvas, "Header", "2 PLAYERS", {0, 206}, {400, 40}, 4, menu::kGold);
    GameObject& friends = Panel(canvas, "FriendsPanel", {0, 86}, {680, 160});
    TallAt(friends, {0, 60}, {500, 220});
    ShadowLabel(friends, "Header", "FRIENDS", {0, 54}, {300, 24}, 2, menu::kText);
    BuildFriendLine(friends, "FriendLine", {0, -10});

    // Two on one screen: the battle of the player's level, and the keys of each.
    UIButton& same = MenuButton(canvas, "SameScreenButton", "SAME SCREEN", {-160, -56}, Plate::Large);
    same.onClick.AddOperation(menuObject, "SameScreenButton");
    TallAt(same.gameObject(), {0, -132});
    UIText& keys = ShadowLabel(canvas, "SameScreenKeys", "1P: WASD + SPACE    2P: ARROWS + ENTER", {0, -16}, {640, 20},
                               2, menu::kDim);
    TallAt(keys.gameObject(), {0, -84}, {500, 20});
    UIButton& online = MenuButton(canvas, "OnlineButton", "ONLINE", {160, -56}, Plate::Large);
    online.onClick.AddOperation(menuObject, "OnlineButton");
    TallAt(online.gameObject(), {0, -204});

    UIButton& rating = MenuButton(canvas, "RatingButton", "RATING", {-90, -150}, Plate::Medium);
    TallAt(rating.gameObject(), {-90, -282});
    GameObject& opener = Group(canvas, "RatingOpener");
    auto& window = opener.AddComponent<WindowOpener>();
    window.windowTemplate = kRatingTemplate;
    window.returnSelection = rating.gameObject();
    rating.onClick.AddOperation(opener, "OpenWindow");

    UIButton& back = MenuButton(canvas, "BackButton", "BACK", {90, -150}, Plate::Medium);
    TallAt(back.gameObject(), {90, -282});
    back.gameObject().AddComponent<SceneLink>().sceneName = kMenuScene;
    back.onClick.AddOperation(back.gameObject(), "Load");
    back.gameObject().AddComponent<EscapeButton>();
    canvas.AddComponent<InitialSelection>().select = same.gameObject();
}
}  // namespace

void RegisterMenu2PlayersScene(Engine& engine) {
    engine.RegisterTemplate(kRatingTemplate, BuildRatingWindow);
    engine.RegisterScene(kMenu2PlayersScene, BuildMenu2Players);
}

}  // namespace iv::scenes
