/*
 * Builds the bonus shop window and the coin that flies up from a shop button, and fits a menu
 * button out as the shop's door. RegisterBonusShopTemplates hands both builders to the engine
 * under the names by which AttachShopButton's component refers to them. BuildShop makes one page
 * per kind of consumable, stacked in the same place with only the first active, and stores pages
 * and tab buttons in the BonusShop component. Clicks and selections go back to that component
 * through checked references. Sizes and places are given twice, for the wide screen and for the
 * tall one.
 */
#include "scenes/BonusShopTemplates.h"

#include <algorithm>
#include <memory>

#include "bonuses/BonusShop.h"
#include "bonuses/MenuMainShopButton.h"
#include "game/AudioModule.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIEventHandlers.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"
#include "shell/EscapeButton.h"

namespace iv::scenes {

namespace {
// Canvas pixels from the window's centre, y up. The window stands a little high, its foot 6
// pixels clear of the menu's banner strip (62 pixels tall) along the bottom of the screen.
constexpr Vec2 kWindowSize{780, 448};
constexpr Vec2 kWindowAt{0, 22};
constexpr float kTitleY = 198, kBalanceY = 158, kTabY = 108, kCardY = -38, kBackY = -180, kHintY = -209;
constexpr float kTabStep = 150, kCardStep = 244;
constexpr Vec2 kCardSize{228, 232};
// The tall screen: the tabs in two rows, the packs as three wide rows one over the other.
constexpr Vec2 kTallWindowSize{520, 800};
constexpr float kTallTitleY = 360, kTallBalanceY = 318, kTallBackY = -296, kTallHintY = -340;
constexpr Vec2 kTallCardSize{480, 120};
// Indexed by a pack's size less one, so a kind can have three packs at most. Cards 120 high with
// centres 134 apart leave 14 pixels between them.
constexpr float kTallCardY[] = {64, -70, -204};
// Three tabs above and two below, the lower ones centred under the gaps: x is -170, 0, 170 for
// tabs 0 to 2, then -85 and 85 for 3 and 4.
Vec2 TallTab(int i) {
    return i < 3 ? Vec2{-170.0f + 170.0f * static_cast<float>(i), 252}
                 : Vec2{-85.0f + 170.0f * static_cast<float>(i - 3), 184};
}
const Color kMuted = Color::FromBytes(160, 168, 192);
const Color kCardFace = Color::FromBytes(30, 40, 72);

struct Kind {
    const char* tab;      // SwitchTab's name
    const char* label;    // the tab button's text
    const char* icon;     // shop_icon_<icon>, shop_pack_<icon>_n
    const char* balance;  // the label object of its balance
    const char* unit;     // what a pack holds
};
// The order matters: the index gives the tab's place, picks the page and button fields in
// BuildShop, and times three finds the kind's first pack in BonusShop::Packs().
constexpr Kind kKinds[] = {{"Coins", "COINS", "coin", "BalanceValueCoin", "COINS"},
                           {"Life", "LIVES", "life", "BalanceValueLife", "LIVES"},
                           {"Stars", "STARS", "star", "BalanceValueStar", "STARS"},
                           {"Shields", "SHIELDS", "shield", "BalanceValueShield", "SHIELDS"},
                           {"Shovels", "SHOVELS", "shovel", "BalanceValueShovel", "SHOVELS"}};

// A tab button shows its page as soon as the keys or the pad reach it, as a click does.
class ShopTabButton : public Component, public ISelectHandler {
public:
    ComponentRef<BonusShop> shop;
    std::string tab;
    // Silent, unlike a click, whose listener in BuildShop plays the menu sound before it switches.
    void OnSelect() override {
        if (shop) shop->SwitchTab(tab);
    }
};

// Tab buttons say which page is shown by a gold bar under them; the bar belongs to the page.
void TabMarker(Engine& e, GameObject& page, float x, Vec2 tallTab) {
    // The page is centred in the window, so the tab's window coordinates serve here unchanged. As
    // the page's child, the bar appears and vanishes with it.
    UIImage& marker = AddBlock(e, page, "TabMarker", kValueColour, {x, kTabY - 24}, {136, 4});
    TallAt(marker.gameObject(), {tallTab.x, tallTab.y - 24});
}

// Makes one pack's card on its kind's page. size counts from 1: it ends the picture's name and,
// less one, picks the tall row; x places the card on the wide screen only.
void PackCard(Engine& e, GameObject& page, const ComponentRef<BonusShop>& shop, const ShopPack& pack, const Kind& kind,
              int size, float x) {
    GameObject& card =
        AddBlock(e, page, "Pack_" + pack.name, Color::FromBytes(8, 8, 14), {x, kCardY}, kCardSize).gameObject();
    TallAt(card, {0, kTallCardY[size - 1]}, kTallCardSize);
    // The face is 4 pixels smaller than the dark block behind it, which leaves a 2-pixel edge all
    // round. The tall size has to shrink by the same amount.
    TallAt(AddBlock(e, card, "Face", kCardFace, {0, 0}, {kCardSize.x - 4, kCardSize.y - 4}).gameObject(), {0, 0},
           kTallCardSize - Vec2{4, 4});
    TallAt(AddImage(e, card, "Picture", std::string("shop_pack_") + kind.icon + "_" + std::to_string(size), {0, 52},
                    {80, 64})
               .gameObject(),
           {-180, 0});
    // Wide, the picture, amount, unit and button stand one under another; tall, the picture goes
    // left, the two texts to the middle and the button right.
    UIText& amount = AddLabel(e, card, "Amount", {0, -10}, {200, 24}, 3);
    TallAt(amount.gameObject(), {-30, 14}, {160, 24});
    amount.text = "+" + std::to_string(pack.added);
    amount.color = kValueColour;
    UIText& unit = AddLabel(e, card, "Unit", {0, -38}, {200, 16}, 2);
    unit.text = kind.unit;
    unit.color = kMuted;
    TallAt(unit.gameObject(), {-30, -16}, {160, 16});
    // The listener keeps its own copy of the name, since it runs long after this call has
    // returned.
    const std::string name = pack.name;
    UIButton& get = AddButton(e, card, "GetButton", "GET", {0, -80}, [shop, name] {
        if (shop) shop->BuyConsumable(name);
    });
    TallAt(get.gameObject(), {150, 0});
}

void BuildShop(GameObject& root) {
    Engine& e = root.engine();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kBonusShopCanvasOrder;
    canvas.modal = true;  // keys and pointers go to the shop alone while it is up
    auto& shop = root.AddComponent<BonusShop>();
    ComponentRef<BonusShop> self(shop);

    GameObject& shade = AddBlock(e, root, "Shade", Color::FromBytes(6, 8, 14, 190), {0, 0}, {0, 0}, true).gameObject();
    auto* shadeRect = shade.GetComponent<RectTransform>();
    // Anchored to opposite corners with zero size, the shade stretches over the whole canvas
    // whatever the screen's shape.
    shadeRect->anchorMin = {0, 0};
    shadeRect->anchorMax = {1, 1};
    GameObject& window = AddPanel(e, root, "ShopWindow", kWindowAt, kWindowSize);
    TallPanel(window, {0, 0}, kTallWindowSize);
    UIText& title = AddLabel(e, window, "Title", {0, kTitleY}, {500, 28}, 3);
    TallAt(title.gameObject(), {0, kTallTitleY});
    title.text = "BONUS SHOP";
    title.color = kTitleColour;

    // The five balances across the top, each with its icon.
    for (int i = 0; i < 5; ++i) {
        const float x = kTabStep * static_cast<float>(i - 2);
        // Tall columns are 104 apart instead of 150. The value's box narrows from 80 to 70 there,
        // ending at 61 from the column's centre, just short of the next icon's edge at 63.
        const float tallX = 104.0f * static_cast<float>(i - 2);
        TallAt(AddImage(e, window, std::string("BalanceIcon_") + kKinds[i].icon,
                        std::string("shop_icon_") + kKinds[i].icon, {x - 30, kBalanceY}, {22, 22})
                   .gameObject(),
               {tallX - 30, kTallBalanceY});
        // The label gets its object name from the table and no text here.
        UIText& value = AddLabel(e, window, kKinds[i].balance, {x + 26, kBalanceY}, {80, 16}, 2);
        TallAt(value.gameObject(), {tallX + 26, kTallBalanceY}, {70, 16});
        value.alignment = TextAlign::Left;
        value.color = kTextColour;
    }

    // Both arrays must follow the order of kKinds, as one index serves all three.
    ObjectRef* pages[] = {&shop.tabCoins, &shop.tabLife, &shop.tabStars, &shop.tabShields, &shop.tabShovels};
    ObjectRef* tabButtons[] = {&shop.tabCoinsButton, &shop.tabLifeButton, &shop.tabStarsButton, &shop.tabShieldsButton,
                               &shop.tabShovelsButton};
    for (int i = 0; i < 5; ++i) {
        const Kind& kind = kKinds[i];
        const float x = kTabStep * static_cast<float>(i - 2);
        const std::string tab = kind.tab;
        UIButton& button = AddButton(e, window, std::string("Tab") + kind.tab, kind.label, {x, kTabY}, [self, tab] {
            if (!self) return;
            if (auto* audio = self->sAudio.Get()) audio->PlaySoundGeneral(audio->sndMenu_1, 0.5f);
            self->SwitchTab(tab);
        });
        AddImage(e, button.gameObject(), "Icon", std::string("shop_icon_") + kind.icon, {-50, 0}, {22, 22});
        // Moved right to clear the icon, which covers -61 to -39 at the button's left.
        if (GameObject* label = button.gameObject().FindChild("Label")) label->SetLocalPosition({12, 1, 0});
        auto& select = button.gameObject().AddComponent<ShopTabButton>();
        select.shop = self;
        select.tab = tab;
        *tabButtons[i] = button.gameObject();
        TallAt(button.gameObject(), TallTab(i));

        GameObject& page = e.CreateObject(std::string("Tab") + kind.tab + "Page", &window);
        page.AddComponent<RectTransform>().size = kWindowSize;
        TallAt(page, {0, 0}, kTallWindowSize);
        TabMarker(e, page, x, TallTab(i));
        // Cards made so far on this page: 0, 1, 2 give x of -244, 0, 244, and PackCard receives 1,
        // 2, 3.
        int size = 0;
        for (const ShopPack& pack : BonusShop::Packs()) {
            // Packs are matched by the balance they add to, taken from the kind's first pack at i
            // * 3. The list must therefore hold three packs a kind in the order of kKinds:
            // Shields, at 3, reads pack 9.
            if (pack.balance != BonusShop::Packs()[static_cast<size_t>(i) * 3].balance) continue;
            PackCard(e, page, self, pack, kind, size + 1, kCardStep * static_cast<float>(size - 1));
            ++size;
        }
        page.SetActive(i == 0);  // the menu opens the shop on its first tab
        *pages[i] = page;
    }

    UIButton& back = AddButton(e, window, "BackButton", "BACK", {0, kBackY}, [self] {
        if (self) self->BackButton();
    });
    // The back key is the back button's: the shop, opened last, answers it before the screen
    // under it does.
    back.gameObject().AddComponent<EscapeButton>();
    TallAt(back.gameObject(), {0, kTallBackY});
    shop.closeOnEscape = false;
    UIText& hint = AddLabel(e, window, "Hint", {0, kHintY}, {700, 16}, 2);
    hint.text = "ARROWS: CHOOSE   ENTER: GET   ESC: BACK";
    hint.color = kMuted;
    hint.raycastTarget = false;  // a finger under the back button means the button
    TallAt(hint.gameObject(), {0, kTallHintY}, {500, 16});
    KeysOnlyHint(hint);
}

// The coin rises from the button, slowing, and fades before the shop opens over it.
class RiseAndFadeUI : public Component {
public:
    float height = 56;     // pixels
    float seconds = 0.9f;  // the whole flight
    void Awake() override {
        born = engine().time().time;
        // Each frame's position is worked out from this one, so a move made by other code after
        // Awake is overwritten.
        start = gameObject().LocalPosition();
        // Removal is timed by the same seconds as the fade, so the coin goes as it turns fully
        // clear.
        engine().Destroy(gameObject(), seconds);
    }
    void Update() override {
        const float t = std::min(1.0f, static_cast<float>((engine().time().time - born) / seconds));
        // Fast at first, then slowing: halfway through the time it is 0.75 of the way, 42 of the
        // 56 pixels.
        const float eased = 1 - (1 - t) * (1 - t);
        gameObject().SetLocalPosition({start.x, start.y + height * eased, start.z});
        // Opaque for the first 0.7 of the flight, then a straight fade: at t = 0.85 alpha is 0.5.
        const float alpha = t < 0.7f ? 1.0f : std::max(0.0f, (1 - t) / 0.3f);
        // The "+1" picture is a child object, so it has to be faded along with the coin.
        for (auto* image : gameObject().GetComponentsInChildren<UIImage>()) image->color.a = alpha;
        if (auto* own = GetComponent<UIImage>()) own->color.a = alpha;
    }

private:
    double born = 0;
    Vec3 start;
};

// Turns to frame 3 and back. The end frames appear once each, so a repeat from the start shows no
// doubled picture.
std::vector<std::string> CoinTurn() {
    return {"tally_coin_0", "tally_coin_1", "tally_coin_2", "tally_coin_3", "tally_coin_2", "tally_coin_1"};
}

void BuildCoinUp(GameObject& root) {
    Engine& e = root.engine();
    root.AddComponent<RectTransform>().size = {32, 32};
    root.AddComponent<UIImage>().raycastTarget = false;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Turn", CoinTurn(), 12);
    root.AddComponent<Animator>().controller = controller;
    AddImage(e, root, "PlusOne", "tally_plus_one", {32, 4}, {26, 18});
    root.AddComponent<RiseAndFadeUI>();
}

std::shared_ptr<AnimatorController> GiftBadgeAnimation() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Waiting";
    c->AddState("Waiting", {"shop_gift_wait"}, 1);
    c->AddState("Due", CoinTurn(), 8);
    c->AddInteger("state", 0);
    // Whoever sets "state" chooses the look: 0 the still waiting picture, 1 the turning coin.
    c->MapInteger("state", {{0, "Waiting"}, {1, "Due"}});
    return c;
}
}  // namespace

void RegisterBonusShopTemplates(Engine& engine) {
    engine.RegisterTemplate(BonusShop::kTemplateName, BuildShop);
    engine.RegisterTemplate(kCoinUpTemplate, BuildCoinUp);
}

// Adds the door component, a gift badge at the button's left end and a countdown above it, and
// hands both objects to the component. Call it once for a button, as each call adds another set.
MenuMainShopButton& AttachShopButton(UIButton& button) {
    Engine& e = button.engine();
    GameObject& o = button.gameObject();
    const auto* rect = o.GetComponent<RectTransform>();
    // Badge and countdown are placed from the button's size at this moment; a later resize does
    // not move them.
    const Vec2 size = rect ? rect->size : kButtonSize;
    auto& door = o.AddComponent<MenuMainShopButton>();
    door.bonusShop = BonusShop::kTemplateName;
    door.coinUpAnimation = kCoinUpTemplate;
    UIImage& badge = AddImage(e, o, "ShopGift", "shop_gift_wait", {-size.x / 2 + 22, 0}, {32, 32});
    badge.gameObject().AddComponent<Animator>().controller = GiftBadgeAnimation();
    door.shopButton = badge.gameObject();
    UIText& countdown = AddLabel(e, o, "CoinTimer", {0, size.y / 2 + 12}, {size.x, 14}, 2);
    countdown.color = kValueColour;
    countdown.raycastTarget = false;
    door.timerCounter = countdown.gameObject();
    // Bound by a string, not a function, so the compiler will not notice if the operation's name
    // changes.
    button.onClick.AddOperation(o, "BonusShop");
    return door;
}

}  // namespace iv::scenes
