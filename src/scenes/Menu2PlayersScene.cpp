/*
 * Builds the two-player menu as two pages under one canvas: a main page, and an online page that
 * starts inactive. The builders create the widgets, store references to them in the fields of
 * Classic2PlayersMenu or of a line's FriendLineUnit, and bind the buttons to those objects by
 * operation name, so the target object has to exist before its buttons are wired. Positions passed
 * at creation are for the wide screen; TallAt gives the tall one. The rating window is a template
 * of its own, which a WindowOpener on either page names.
 */
#include "scenes/Menu2PlayersScene.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"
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
constexpr const char* kOnlineHint = "PRESS ONLINE TO PLAY A FRIEND OVER THE PLAY SERVER.";

// Starts hidden, so a new line shows no button until something activates it. x is the button's
// centre, measured from the middle of the line.
UIButton& LineButton(GameObject& line, const char* name, const char* label, float x) {
    UIButton& b = MenuButton(line, name, label, {x, 0}, Plate::Small);
    b.gameObject().SetActive(false);
    return b;
}

// One line of the friend list, in its information mode.
FriendLineUnit& BuildFriendLine(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& line = Group(parent, name, at);
    auto& unit = line.AddComponent<FriendLineUnit>();
    // Positions are centres: a width of 170 at -228 puts the nick's left edge at -313, just right
    // of the status marker at -322.
    unit.nickText = &ShadowLabel(line, "NickText", "", {-228, 0}, {170, 20}, 2, menu::kText, TextAlign::Left);
    unit.idTextLabel =
        ShadowLabel(line, "IdLabel", "ID", {-115, 0}, {40, 20}, 2, menu::kDim, TextAlign::Left).gameObject();
    // Spans -280 to 280 and so lies across the nick and the id; it is meant to be shown in their
    // place, not beside them.
    unit.idText = &ShadowLabel(line, "IdText", "", {-32, 0}, {140, 20}, 2, menu::kDim, TextAlign::Left);
    unit.infoText = &ShadowLabel(line, "InfoText", kOnlineHint, {0, 0}, {560, 44}, 2, menu::kDim);
    TallAt(unit.infoText->gameObject(), {0, 0}, {460, 70});
    unit.infoText->wrap = true;
    unit.onlineStatus = Block(line, "OnlineStatus", {-322, 0}, {12, 12}, Color::FromBytes(90, 230, 110));
    unit.offlineStatus = Block(line, "OfflineStatus", {-322, 0}, {12, 12}, Color::FromBytes(110, 110, 120));
    // The operation's target is the line itself, so a press reaches this line's own FriendLineUnit
    // and needs no index.
    UIButton& play = LineButton(line, "PlayButton", "PLAY", 226);
    play.onClick.AddOperation(line, "GameInvitation");
    unit.playButton = play.gameObject();
    UIButton& request = LineButton(line, "RequestButton", "ADD", 226);
    request.onClick.AddOperation(line, "AddFriend");
    unit.requestButton = request.gameObject();
    // ACCEPT has its own place at 102, because it stands beside DECLINE. PLAY, ADD, DECLINE and
    // CANCEL share 226, so showing two of those four at once would stack them.
    UIButton& accept = LineButton(line, "AcceptButton", "ACCEPT", 102);
    accept.onClick.AddOperation(line, "AcceptFriend");
    unit.acceptButton = accept.gameObject();
    UIButton& decline = LineButton(line, "DeclineButton", "DECLINE", 226);
    decline.onClick.AddOperation(line, "DeclineFriend");
    unit.declineButton = decline.gameObject();
    UIButton& cancel = LineButton(line, "CancelButton", "CANCEL", 226);
    cancel.onClick.AddOperation(line, "Cancel");
    unit.cancelButton = cancel.gameObject();
    // Tall: the id under the nick, the marker inside the panel's edge, the two buttons side by side at
    // the right.
    TallAt(unit.onlineStatus.Get() ? *unit.onlineStatus : line, {-244, 0});
    TallAt(*unit.offlineStatus, {-244, 0});
    // Nick and id share a left edge in the tall layout: -146 - 85 and -211 - 20 both give -231.
    // The id's number begins at -191, where its label ends.
    TallAt(unit.nickText->gameObject(), {-146, 11}, {170, 20});
    TallAt(*unit.idTextLabel, {-211, -11}, {40, 20});
    TallAt(unit.idText->gameObject(), {-131, -11}, {120, 20});
    for (UIButton* b : {&play, &request, &decline, &cancel}) TallAt(b->gameObject(), {195, 0});
    TallAt(accept.gameObject(), {70, 0});
    // With the buttons already hidden by LineButton, this leaves the information text as the only
    // visible part.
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
    // The dimming sheet swaps its sides with the screen's shape, 960 x 540 against 540 x 960; with
    // one size it would leave strips uncovered after a turn.
    TallAt(Block(root, "Dim", {0, 0}, {960, 540}, Color::FromBytes(0, 0, 0, 170), true), {0, 0}, {540, 960});
    GameObject& panel = Panel(root, "Window", {0, 10}, {520, 320});
    ShadowLabel(panel, "Header", "RATING", {0, 124}, {300, 30}, 3, menu::kGold);
    UIText& table =
        ShadowLabel(panel, "Table", "No ratings to show yet.", {0, 4}, {460, 170}, 1, menu::kText, TextAlign::Left);
    // The lookup is dereferenced unchecked, so the RatingTable has to be added to the root before
    // this point.
    root.GetComponent<RatingTable>()->table = &table;
    UIButton& close = MenuButton(panel, "CloseButton", "CLOSE", {0, -112}, Plate::Medium);
    close.onClick.AddOperation(root, "BackButton");
    close.gameObject().AddComponent<EscapeButton>();
}

// The online page: the connection's state, the search, the friend list and its pages.
// RATING opens the rating window and gives the selection back to the button when it closes; the
// main page and the online page each have one.
void RatingButton(GameObject& parent, const std::string& name, Vec2 wide, Vec2 tall) {
    // The name is a prefix for both objects, so "Rating" and "OnlineRating" keep the two pages'
    // buttons and openers apart.
    UIButton& rating = MenuButton(parent, name + "Button", "RATING", wide, Plate::Medium);
    TallAt(rating.gameObject(), tall);
    GameObject& opener = Group(parent, name + "Opener");
    auto& window = opener.AddComponent<WindowOpener>();
    window.windowTemplate = kRatingTemplate;
    window.returnSelection = rating.gameObject();
    rating.onClick.AddOperation(opener, "OpenWindow");
}

// menuObject is the object that carries menu: the fields are filled through the component, while
// button operations are addressed to the object.
void BuildOnlinePage(GameObject& root, Classic2PlayersMenu& menu, GameObject& menuObject) {
    GameObject& online = Group(root, "OnlinePage");
    menu.onlinePage = ObjectRef(online);
    UIText& status = ShadowLabel(online, "StatusText", "", {0, 170}, {880, 20}, 2, menu::kDim);
    status.wrap = true;
    TallAt(status.gameObject(), {0, 160}, {500, 40});
    menu.statusText = &status;
    UIInputField& search = TextField(online, "SearchField", {-110, 128}, {420, 40}, "NICK OR ID", 64);
    TallAt(search.gameObject(), {-62, 104}, {340, 40});
    // The field's inner labels get a tall size of their own, 320 inside the field's 340, which
    // leaves 10 at either side.
    for (const char* part : {"Text", "Placeholder"})
        if (GameObject* label = search.gameObject().FindChild(part)) TallAt(*label, {0, 1}, {320, 40});
    menu.searchField = &search;
    UIButton& find = MenuButton(online, "SearchButton", "SEARCH", {190, 128}, Plate::Medium);
    find.onClick.AddOperation(menuObject, "SearchButton");
    TallAt(find.gameObject(), {185, 104}, PlateSize(Plate::Small));
    GameObject& list = Panel(online, "FriendList", {0, -30}, {700, 270});
    TallAt(list, {0, -90}, {530, 300});
    for (int i = 0; i < Classic2PlayersMenu::kLinesPerPage; ++i) {
        // Wide rows are centred at 96, 30, -36 and -102, and the panel ends at -135. A fifth would
        // land at -168, outside it, so raising kLinesPerPage needs a new step or a taller panel;
        // the tall layout runs out at the same count.
        FriendLineUnit& line = BuildFriendLine(list, "OnlineLine" + std::to_string(i), {0, 96.0f - 66.0f * i});
        TallAt(line.gameObject(), {0, 110.0f - 72.0f * i});
        line.gameObject().SetActive(false);
        // Added from top to bottom, so an index in menu.lines is also the row on screen.
        menu.lines.emplace_back(&line);
    }
    UIButton& more = MenuButton(online, "MoreButton", "MORE", {0, -212}, Plate::Medium);
    more.onClick.AddOperation(menuObject, "MoreButton");
    TallAt(more.gameObject(), {0, -300});
    more.gameObject().SetActive(false);
    menu.moreButton = ObjectRef(more.gameObject());
    RatingButton(online, "OnlineRating", {-220, -212}, {-170, -300});
    UIButton& back = MenuButton(online, "OnlineBackButton", "BACK", {220, -212}, Plate::Medium);
    TallAt(back.gameObject(), {170, -300});
    // Calls the menu object and loads no scene, unlike the main page's BACK.
    back.onClick.AddOperation(menuObject, "CloseOnline");
    back.gameObject().AddComponent<EscapeButton>();
    online.SetActive(false);
}

void BuildMenu2Players(Engine& e) {
    Camera& camera = MenuCamera(e);
    GameObject& menuObject = e.CreateObject("Classic2PlayersMenu");
    menuObject.AddComponent<Classic2PlayersMenu>();
    e.CreateObject("Classic2PlayersGame").AddComponent<Classic2PlayersGame>();

    GameObject& root = MenuCanvasObject(e, "Menu2PlayersCanvas", camera);
    SteelFrame(root);
    ShadowLabel(root, "Header", "2 PLAYERS", {0, 206}, {400, 40}, 4, menu::kGold);
    auto& menu = *menuObject.GetComponent<Classic2PlayersMenu>();
    // Despite its name, canvas is the main page's group. The steel frame and the "2 PLAYERS"
    // header hang on root instead, so they stay when this page is hidden.
    GameObject& canvas = Group(root, "MainPage");
    menu.mainPage = ObjectRef(canvas);
    GameObject& friends = Panel(canvas, "FriendsPanel", {0, 86}, {680, 160});
    TallAt(friends, {0, 60}, {500, 220});
    ShadowLabel(friends, "Header", "FRIENDS", {0, 54}, {300, 24}, 2, menu::kText);
    // The returned unit is dropped: this line is not in menu.lines, which holds only the online
    // page's rows.
    BuildFriendLine(friends, "FriendLine", {0, -10});

    // Two on one screen: the battle of the player's level, and the keys of each.
    UIButton& same = MenuButton(canvas, "SameScreenButton", "SAME SCREEN", {-160, -56}, Plate::Large);
    same.onClick.AddOperation(menuObject, "SameScreenButton");
    TallAt(same.gameObject(), {0, -132});
    UIText& keys = ShadowLabel(canvas, "SameScreenKeys", "1P: WASD + SPACE    2P: ARROWS + ENTER", {0, -16}, {640, 20},
                               2, menu::kDim);
    TallAt(keys.gameObject(), {0, -84}, {500, 20});
    // On a touch screen each player has a half of it (the pad outside, fire inside).
    TouchHint(keys, "1P: LEFT HALF    2P: RIGHT HALF");
    UIButton& online = MenuButton(canvas, "OnlineButton", "ONLINE", {160, -56}, Plate::Large);
    online.onClick.AddOperation(menuObject, "OnlineButton");
    TallAt(online.gameObject(), {0, -204});

    RatingButton(canvas, "Rating", {-90, -150}, {-90, -282});

    UIButton& back = MenuButton(canvas, "BackButton", "BACK", {90, -150}, Plate::Medium);
    TallAt(back.gameObject(), {90, -282});
    // The SceneLink sits on the button itself, which is therefore also the target of "Load".
    back.gameObject().AddComponent<SceneLink>().sceneName = kMenuScene;
    back.onClick.AddOperation(back.gameObject(), "Load");
    back.gameObject().AddComponent<EscapeButton>();
    root.AddComponent<InitialSelection>().select = same.gameObject();
    BuildOnlinePage(root, menu, menuObject);
}
}  // namespace

void RegisterMenu2PlayersScene(Engine& engine) {
    engine.RegisterTemplate(kRatingTemplate, BuildRatingWindow);
    // The main menu's InitialSelection repeats this scene's name as a literal to select 2 PLAYERS
    // on return; renaming the constant alone would break that match.
    engine.RegisterScene(kMenu2PlayersScene, BuildMenu2Players);
}

}  // namespace iv::scenes
