/*
 * Builds the level selection screen: swiped pages of numbered level buttons, the bars over them
 * and a hidden dialog for buying a level. Registration stores the marker templates and a builder;
 * the builder creates the objects and hands their texts, pictures and template names to one
 * ClassicSelectLevel component. Clicks on levels and on BACK return to that component through a
 * ComponentRef, while the arrows drive the pager, whose page events update the arrows and dots.
 * Widgets get their wide-screen place when made, and TallAt adds a second place for the tall
 * screen where it differs.
 */
#include "scenes/SelectLevelScene.h"

#include <memory>
#include <vector>

#include "bonuses/BonusShop.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIPager.h"
#include "platform/ui/UIRawImage.h"
#include "progression/ClassicBuyLevelDialog.h"
#include "progression/ClassicSelectLevel.h"
#include "scenes/ScreenKit.h"

namespace iv::scenes {

namespace {

// Canvas pixels from the screen's centre, y up.
constexpr int kColumns = 7;
// Smaller than the steps below, so on the wide screen 96 - 84 leaves 12 pixels between columns and
// 74 - 56 leaves 18 between rows.
constexpr Vec2 kButtonSize{84, 56};
// Seven columns run from x -288 to 288, and five rows from y 148 down to -148, so the grid is
// centred on the page.
constexpr float kColumnStep = 96, kRowStep = 74, kTopRowY = 148;
// The tall screen: five columns of seven rows, a finger's size apart.
constexpr int kTallColumns = 5;
// Here x runs from -208 to 208; with half a button added that is 250, inside the 270 of half a
// tall screen. The seventh row lies at 290 - 6 * 80 = -190, above the arrows and dots at -290.
constexpr float kTallColumnStep = 104, kTallRowStep = 80, kTallTopRowY = 290;
// Whole-number division: the level count must be a multiple of kLevelsPerPage, or the levels of
// the last, partly filled page get no button.
constexpr int kPages = ClassicSelectLevel::kLevelCount / kLevelsPerPage;

const Color kBackground = Color::FromBytes(20, 20, 24);
const Color kGold = Color::FromBytes(255, 212, 58);
const Color kMuted = Color::FromBytes(160, 168, 192);

// The three template names must match the ones BuildSelectLevel gives to ClassicSelectLevel. Each
// root has the tag "Lock" and no size of its own, so its pictures are offset from a single point.
void RegisterMarkers(Engine& engine) {
    // A marker sits on its button's centre; its picture hangs over the button's top-right corner.
    engine.RegisterSceneTemplate(kSelectLevelScene, "LockMarker", [](GameObject& root) {
        root.tag = "Lock";
        root.AddComponent<RectTransform>().size = {0, 0};
        Picture(root.engine(), root, "Padlock", "select_marker_lock", {36, 20}, {20, 24});
    });
    engine.RegisterSceneTemplate(kSelectLevelScene, "BrickMarker", [](GameObject& root) {
        root.tag = "Lock";
        root.AddComponent<RectTransform>().size = {0, 0};
        Picture(root.engine(), root, "Bricks", "select_marker_brick", {34, 20}, {24, 20});
    });
    // The level for sale also shows its price (its own number) on a tag along its bottom edge.
    engine.RegisterSceneTemplate(kSelectLevelScene, "YellowLockMarker", [](GameObject& root) {
        Engine& e = root.engine();
        root.tag = "Lock";
        root.AddComponent<RectTransform>().size = {0, 0};
        Picture(e, root, "Padlock", "select_marker_yellow", {36, 20}, {20, 24});
        GameObject& tag = Block(e, root, "PriceTag", {0, -28}, {64, 20}, Color::FromBytes(10, 10, 16));
        Block(e, tag, "Face", {0, 0}, {60, 16}, Color::FromBytes(60, 46, 10));
        // The price is read from the parent's name, which LevelButton sets to the level number.
        // The marker therefore has to be under its button before this runs; without a parent the
        // tag shows a coin and no digits.
        const std::string price = root.Parent() ? root.Parent()->name : "";
        // Coin and digits centred together: 16 pixels of coin, 4 of gap, 12 a digit at scale 2.
        const float width = 16 + 4 + 12.0f * static_cast<float>(price.size()) - 2;
        // For "120" the width is 16 + 4 + 36 - 2 = 54: the coin's centre is at -19 and covers -27
        // to -11, and the 40-pixel text box is centred at 13, so its left edge is at -7, the
        // 4-pixel gap after the coin.
        Picture(e, tag, "Coin", "select_coin", {-width / 2 + 8, 0}, {16, 16});
        UIText& text = Text(e, tag, "Price", price, {-width / 2 + 20 + 20, 1}, {40, 16}, 2, kGold);
        text.alignment = TextAlign::Left;
    });
}

// The arrows and dots that follow the pager. The struct is no component, so the page listener
// keeps it alive through a shared pointer.
struct Pages {
    UIButton* previous = nullptr;
    UIButton* next = nullptr;
    std::vector<UIImage*> dots;

    // Takes a page counted from 0. The previous arrow is off on page 0 and the next arrow on page
    // kPages - 1, so neither can ask for a page past the ends.
    void Show(int page) {
        if (previous) previous->SetInteractable(page > 0);
        if (next) next->SetInteractable(page < kPages - 1);
        for (size_t i = 0; i < dots.size(); ++i) {
            dots[i]->sprite = Art(dots[i]->engine(), static_cast<int>(i) == page ? "select_dot_on" : "select_dot_off");
        }
    }
};

// Makes one button in its locked state: the locked picture, and no clicks until something makes it
// interactable.
UIButton& LevelButton(Engine& e, GameObject& page, int level, ComponentRef<ClassicSelectLevel> screen,
                      const SpritePtr& lockedLook) {
    // Levels count from 1, places on a page from 0. Level 45 has index 44 % 35 = 9: on the wide
    // screen column 2, row 1, so {-96, 74}; on the tall one column 4, row 1, so {208, 210}.
    // Halving the column count in whole numbers centres the grid because both counts are odd.
    const int index = (level - 1) % kLevelsPerPage;
    const Vec2 at{kColumnStep * static_cast<float>(index % kColumns - kColumns / 2),
                  kTopRowY - kRowStep * static_cast<float>(index / kColumns)};
    GameObject& o = Widget(e, page, std::to_string(level), at, kButtonSize);
    TallAt(o, {kTallColumnStep * static_cast<float>(index % kTallColumns - kTallColumns / 2),
               kTallTopRowY - kTallRowStep * static_cast<float>(index / kTallColumns)});
    o.AddComponent<UIImage>().sprite = lockedLook;
    auto& button = o.AddComponent<UIButton>();
    button.SetInteractable(false);
    button.disabledColor = Color::White();  // the red plate says it is locked
    button.selectedColor = Color::White();
    // The level is captured by value, and the screen is looked up at each click, so a click after
    // the component has gone does nothing.
    button.onClick.AddListener([screen, level] {
        if (ClassicSelectLevel* s = screen.Get()) s->OnNumberClick(level);
    });
    Text(e, o, "Number", std::to_string(level), {0, 1}, {64, 28}, 3);
    return button;
}

// Builds the dialog on a canvas of its own and fills in the fields its component works with. The
// panel needs no tall place: at 452 pixels it also fits the 540 of the tall screen.
ClassicBuyLevelDialog& BuildDialog(Engine& e, Camera& camera, GameObject& screen) {
    GameObject& dialog = e.CreateObject("BuyLevelDialog");
    auto& canvas = dialog.AddComponent<Canvas>();
    canvas.sortingOrder = 10;
    canvas.worldCamera = &camera;
    auto& buy = dialog.AddComponent<ClassicBuyLevelDialog>();
    buy.selectLevelObject = screen;
    buy.bonusShop = "BonusShop";

    // The last argument of Block makes the shade catch pointers, so a press beside the panel does
    // not reach the level buttons under it.
    TallAt(Block(e, dialog, "Dim", {0, 0}, {960, 540}, Color::FromBytes(0, 0, 0, 170), true), {0, 0}, {540, 960});
    GameObject& panel = Block(e, dialog, "Panel", {0, 0}, {452, 262}, Color::FromBytes(136, 152, 192));
    Block(e, panel, "Inside", {0, 0}, {444, 254}, Color::FromBytes(24, 30, 50));
    Text(e, panel, "Title", "OPEN LEVEL", {0, 100}, {400, 24}, 3, kMuted);
    buy.buyLevelNumberText = &Text(e, panel, "LevelNumber", "", {0, 58}, {300, 40}, 5, Color::White());

    // Makes a caption, a coin and an empty value on one line, and returns the value's text so that
    // the caller can store it in the dialog's field.
    auto row = [&](const char* name, const char* label, float y, Color colour) -> UIText& {
        UIText& caption = Text(e, panel, std::string(name) + "Label", label, {-84, y}, {200, 24}, 2, kMuted);
        caption.alignment = TextAlign::Left;
        Picture(e, panel, std::string(name) + "Coin", "select_coin", {64, y}, {16, 16});
        UIText& value = Text(e, panel, std::string(name) + "Value", "", {120, y}, {80, 24}, 2, colour);
        return value;
    };
    buy.buyLevelPriceText = &row("Price", "PRICE", 4, kGold);
    buy.buyLevelCoinsBalanceText = &row("Balance", "YOUR COINS", -32, Color::White());
    // The shop's door beside the balance: more coins, over the dialog, which shows them on return.
    ComponentRef<ClassicBuyLevelDialog> buyRef(&buy);
    // The search for "BonusShop(Clone)" keeps a second press from opening another shop while one
    // is there. It depends on the copy's name, so bonusShop and that suffix must stay in step with
    // what Instantiate creates.
    buy.openShop = [buyRef] {
        ClassicBuyLevelDialog* d = buyRef.Get();
        if (!d || d->engine().Find(d->bonusShop + "(Clone)")) return;
        if (GameObject* o = d->engine().Instantiate(d->bonusShop))
            if (auto* shop = o->GetComponent<BonusShop>()) shop->SwitchTab("Coins");
    };
    LabelButton(e, panel, "ShopButton", "", "button_plus", {186, -32}, {28, 28}, [buyRef] {
        if (ClassicBuyLevelDialog* d = buyRef.Get(); d && d->openShop) d->openShop();
    });
    buy.shortOfCoinsText = &Text(e, panel, "ShortOfCoins", "", {0, -60}, {420, 16}, 2, Color::FromBytes(240, 96, 64));

    // Turns a method of the dialog into a click callback that looks the dialog up again at each
    // press and does nothing once it has gone.
    auto call = [buyRef](void (ClassicBuyLevelDialog::*operation)()) {
        return [buyRef, operation] {
            if (ClassicBuyLevelDialog* d = buyRef.Get()) (d->*operation)();
        };
    };
    UIButton& yes = LabelButton(e, panel, "Yes", "YES", "select_button_yes", {-84, -92}, {112, 32},
                                call(&ClassicBuyLevelDialog::Button_Yes));
    if (GameObject* label = yes.gameObject().FindChild("Label")) buy.yesLabelText = label->GetComponent<UIText>();
    LabelButton(e, panel, "No", "NO", "select_button", {84, -92}, {112, 32}, call(&ClassicBuyLevelDialog::Button_No));
    buy.firstSelected = yes.gameObject();
    // Hidden last, after the fields are set; ClassicSelectLevel receives the object through
    // buyLevelDialogObject.
    dialog.SetActive(false);
    return buy;
}

void BuildSelectLevel(Engine& e) {
    Camera& camera = ScreenCamera(e, {0, 0}, kBackground);

    GameObject& screen = e.CreateObject("SelectLevel");
    screen.AddComponent<Canvas>().worldCamera = &camera;
    screen.AddComponent<GraphicRaycaster>();
    auto& select = screen.AddComponent<ClassicSelectLevel>();
    select.lockPrefab = "LockMarker";
    select.brickPrefab = "BrickMarker";
    select.yellowLockPrefab = "YellowLockMarker";
    // LvLock has to be set before the page loop below, which passes it to each LevelButton as the
    // starting picture.
    select.LvLock = Art(e, "select_level_lock");
    select.LvPass = Art(e, "select_level_pass");
    select.LvCurrent = Art(e, "select_level_current");

    // The pages first, so the bars over them take their own clicks; a swipe anywhere pages.
    GameObject& view = Block(e, screen, "LevelPages", {0, 0}, {960, 540}, Color::FromBytes(0, 0, 0, 0), true);
    // The block under the pager is fully transparent but catches pointers, so a swipe may also
    // begin in the gaps between buttons.
    auto& pager = view.AddComponent<UIPager>();
    GameObject& content = Widget(e, view, "Content", {0, 0}, {960, 540});
    pager.content = content;
    TallAt(content, {0, 0}, {540, 960});
    // The page width must equal the distance between pages in the loop below. Page index 2 lies at
    // 1920 on the wide screen and at 1080 on the tall one, so after a change of shape the current
    // page is set again. The comparison skips this when the width is already right.
    TallAt(view, {0, 0}, {540, 960}).OnShape([](GameObject& o, bool tall) {
        if (auto* p = o.GetComponent<UIPager>(); p && p->pageWidth != (tall ? 540.0f : 960.0f)) {
            p->pageWidth = tall ? 540.0f : 960.0f;
            p->SetPage(p->Page(), false);
        }
    });
    ComponentRef<ClassicSelectLevel> selectRef(&select);
    for (int p = 0; p < kPages; ++p) {
        GameObject& page =
            Widget(e, content, "Stage" + std::to_string(p + 1), {960.0f * static_cast<float>(p), 0}, {960, 540});
        TallAt(page, {540.0f * static_cast<float>(p), 0}, {540, 960});
        // The second page, p = 1, holds levels 36 to 70.
        const int first = p * kLevelsPerPage + 1, last = first + kLevelsPerPage - 1;
        UIText& title = Text(e, page, "Title", "LEVELS " + std::to_string(first) + "-" + std::to_string(last), {0, 196},
                             {600, 20}, 2, kMuted);
        TallAt(title.gameObject(), {0, 364}, {520, 20});
        for (int level = first; level <= last; ++level) LevelButton(e, page, level, selectRef, select.LvLock);
    }

    TallAt(Text(e, screen, "Title", "SELECT LEVEL", {0, 238}, {400, 28}, 3).gameObject(), {0, 430}, {240, 28});
    UIButton& back = LabelButton(e, screen, "Back", "BACK", "select_button", {-400, 238}, {112, 32}, [selectRef] {
        if (ClassicSelectLevel* s = selectRef.Get()) s->Button_Back();
    });
    TallAt(back.gameObject(), {-196, 430});
    TallAt(Picture(e, screen, "CoinIcon", "select_coin", {352, 238}, {16, 16}).gameObject(), {160, 430});
    UIText& coins = Text(e, screen, "CoinsBalance", "0", {408, 238}, {88, 24}, 2, kGold);
    TallAt(coins.gameObject(), {216, 430});
    coins.alignment = TextAlign::Left;
    select.coinsBalanceText = &coins;

    auto pages = std::make_shared<Pages>();
    // The arrows keep a plain pointer, so the pager must live as long as they do; both stand under
    // the same screen object.
    UIPager* pagerPtr = &pager;
    pages->previous = &LabelButton(e, screen, "PreviousPage", "", "select_arrow_left", {-440, 0}, {28, 40},
                                   [pagerPtr] { pagerPtr->Previous(); });
    pages->next = &LabelButton(e, screen, "NextPage", "", "select_arrow_right", {440, 0}, {28, 40},
                               [pagerPtr] { pagerPtr->Next(); });
    // At either end the arrow fades to an alpha of 60 out of 255 instead of disappearing.
    for (UIButton* arrow : {pages->previous, pages->next}) arrow->disabledColor = Color::FromBytes(255, 255, 255, 60);
    TallAt(pages->previous->gameObject(), {-150, -290});
    TallAt(pages->next->gameObject(), {150, -290});
    for (int p = 0; p < kPages; ++p)
        pages->dots.push_back(&Picture(e, screen, "PageDot" + std::to_string(p + 1), "select_dot_off",
                                       {20.0f * static_cast<float>(p - kPages / 2), -208}, {8, 8}));
    // Keeps the x each dot was given above, -40 to 40 in steps of 20, and changes its height,
    // which puts the row between the tall screen's arrows at -150 and 150.
    for (UIImage* dot : pages->dots) TallAt(dot->gameObject(), {dot->gameObject().LocalPosition().x, -290});
    pager.onPageChanged.AddListener([pages](int page) { pages->Show(page); });
    // The listener runs when the pager reports a page, so the first look of the arrows and dots is
    // set by hand.
    pages->Show(0);
    UIText& hint = Text(e, screen, "Hint", "WHEEL, SWIPE OR LB/RB: MORE LEVELS | ENTER: PLAY | ESC: BACK", {0, -246},
                        {900, 16}, 2, kMuted);
    // The tall box is 520 pixels wide against 900, and 36 high, so the long hint needs to break
    // into lines there.
    hint.wrap = true;
    TallAt(hint.gameObject(), {0, -384}, {520, 36});
    TouchHint(hint, "SWIPE OR THE ARROWS: MORE LEVELS | TAP A LEVEL TO PLAY");
    UIText& note =
        Text(e, screen, "UserLevelNote", "PICK THE LEVEL WHOSE ENEMIES YOUR MAP PLAYS", {0, -226}, {900, 16}, 2, kGold);
    TallAt(note.gameObject(), {0, -350}, {530, 16});
    // Starts hidden; the component gets the object through userLevelNote.
    note.gameObject().SetActive(false);
    select.userLevelNote = note.gameObject();

    select.buyLevelDialogObject = BuildDialog(e, camera, screen).gameObject();
    AddSelectionFrame(e, camera);
}

}  // namespace

void RegisterSelectLevelScene(Engine& engine) {
    RegisterMarkers(engine);
    engine.RegisterScene(kSelectLevelScene, BuildSelectLevel);
}

}  // namespace iv::scenes
