#include "scenes/BonusPanel.h"

#include <memory>

#include "battle/ClassicGame.h"
#include "battle/ClassicGerb.h"
#include "battle/ClassicMenuInGame.h"
#include "bonuses/BonusShop.h"
#include "bonuses/ClassicBonusPanel.h"
#include "game/GameSession.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/ScreenLayout.h"
#include "scenes/BattleScene.h"
#include "scenes/Placeholder.h"
#include "scenes/PlayerTemplates.h"
#include "scenes/ScreenParts.h"

namespace iv::scenes {

namespace {
// Canvas pixels (origin at the screen's centre, y up): a column right of the enemy icons, above
// the fire button at its largest.
constexpr float kColumnX = 400;
constexpr float kTopRowY = 186;
constexpr float kRowStep = 72;
constexpr Vec2 kRoundSize{64, 64};  // the 32-pixel pictures at 2x
constexpr Vec2 kPlusSize{28, 28};   // the 14-pixel plus at 2x
const Color kKeyColour = Color::FromBytes(150, 158, 178);

// The life button's looks: at rest, inviting a continue (its ring blinks gold) and for the
// moment a continue is taken (green), by "animationState" 0, 1 and 2.
// Player 2's shows its tank in violet (the pictures' names end in its suffix).
std::shared_ptr<AnimatorController> LifeButtonAnimation(const std::string& suffix = "") {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    c->AddState("Idle", {"button_life" + suffix}, 1);
    c->AddState("Invite", {"button_life_glow" + suffix, "button_life_glow" + suffix, "button_life" + suffix}, 6);
    c->AddState("Taken", {"button_life_ok" + suffix}, 1);
    c->AddInteger("animationState", 0);
    c->MapInteger("animationState", {{0, "Idle"}, {1, "Invite"}, {2, "Taken"}});
    return c;
}

void Tint(UIButton& button) {
    // Off the key navigation: the arrows and A drive the tank; keys reach the panel directly.
    button.navigable = false;
    button.highlightedColor = Color::FromBytes(255, 240, 200);
    button.pressedColor = Color::FromBytes(170, 170, 170);
    button.selectedColor = Color::White();
}

struct Consumable {
    const char* bonus;   // the name ActivateBonus takes
    const char* object;  // the button's object, after its player's "BonusPanel_" or "BonusPanel2_"
    const char* sprite;
    const char* key;  // its key on the keyboard
};

// A battle of two: each player's buttons on their half of the screen. Wide, player 1's column
// is the same column moved into the left margin; tall, each half of the row holds its player's
// four buttons closer together, with no room for the pluses (5 or Start still opens the shop),
// and the balance over each button.
constexpr float kPlayer1ColumnShift = -740;
constexpr float kTallStep2 = 67;  // a button and a hair between, four to a half
constexpr float kTallFirst2[] = {-235, 35};

void BuildConsumables(Engine& e, GameObject& root, ClassicBonusPanel& panel, ClassicGame& game, int player,
                      bool twoPlayers) {
    ComponentRef<ClassicBonusPanel> self(panel);
    const float shift = twoPlayers && player == 1 ? kPlayer1ColumnShift : 0;
    const bool keys = player == 1;  // the keyboard's and the pad's shortcuts are player 1's
    if (keys) {
        UIText& shopKey = AddLabel(e, root, "ShopKey", {kColumnX + 6 + shift, kTopRowY + 50}, {120, 10}, 1);
        shopKey.text = "5: SHOP";
        shopKey.color = kKeyColour;
        TallAt(shopKey.gameObject(), {216, kTallConsumablesY + 48});
        KeysOnlyHint(shopKey);
    }

    const Consumable consumables[] = {{"Live", "Live", "button_life", "1"},
                                      {"Star", "Star", "button_star", "2"},
                                      {"Shield", "Shield", "button_shield", "3"},
                                      {"Shovel", "Shovel", "button_shovel", "4"}};
    ComponentRef<UIText>* counts[] = {&panel.bonusLifeText, &panel.bonusStarsText, &panel.bonusShieldsText,
                                      &panel.bonusShovelsText};
    ComponentRef<UIText>* counts2[] = {&panel.bonusLifeText2, &panel.bonusStarsText2, &panel.bonusShieldsText2,
                                       &panel.bonusShovelsText2};
    const std::string prefix = player == 2 ? "BonusPanel2_" : "BonusPanel_";
    for (int i = 0; i < 4; ++i) {
        const Consumable& c = consumables[i];
        const std::string bonus = c.bonus;
        const std::string object = prefix + c.object;
        const float y = kTopRowY - kRowStep * static_cast<float>(i);
        // Tall: a row of four slots under the HUD strip (two players: four to each half).
        const float slot = -208.5f + 135.0f * static_cast<float>(i);
        const float face2 = kTallFirst2[player - 1] + kTallStep2 * static_cast<float>(i);
        const std::string sprite = std::string(c.sprite) + (player == 2 && i == 0 ? kPlayer2Suffix : "");
        UIImage& face = AddImage(e, root, object, sprite, {kColumnX - 30 + shift, y}, kRoundSize);
        TallAt(face.gameObject(), {twoPlayers ? face2 : slot - 22, kTallConsumablesY});
        face.raycastTarget = true;
        auto& button = face.gameObject().AddComponent<UIButton>();
        Tint(button);
        button.onClick.AddListener([self, bonus, player] {
            if (self) self->ActivateBonus(bonus, player);
        });
        if (i == 0) {
            face.gameObject().AddComponent<Animator>().controller =
                LifeButtonAnimation(player == 2 ? kPlayer2Suffix : "");
            (player == 2 ? game.bonusLifeOnPanelObject2 : game.bonusLifeOnPanelObject) = face.gameObject();
        }
        if (keys) {
            UIText& key = AddLabel(e, face.gameObject(), "Key", {-37, -24}, {10, 10}, 1);
            key.text = c.key;
            key.color = kKeyColour;
            key.raycastTarget = false;
            KeysOnlyHint(key);
        }

        UIImage& plus = AddImage(e, root, object + "_Shop", "button_plus", {kColumnX + 20 + shift, y + 16}, kPlusSize);
        plus.raycastTarget = true;
        auto& shop = plus.gameObject().AddComponent<UIButton>();
        Tint(shop);
        // The plus is small and sits beside its consumable: its hit area is the room beside the
        // consumable's picture (a finger wide), not a square grown over the picture.
        shop.customHitArea = true;
        TallAt(plus.gameObject(), {slot + 38, kTallConsumablesY + 16}).OnShape([twoPlayers](GameObject& o, bool tall) {
            if (auto* b = o.GetComponent<UIButton>()) {
                b->hitMin = {tall ? -28.0f : -18.0f, -31};
                b->hitMax = {tall ? 34.0f : 44.0f, 31};
            }
            if (twoPlayers) o.SetActive(!tall);
        });
        const std::string tab = ClassicBonusPanel::TabOf(bonus);
        shop.onClick.AddListener([self, tab, player] {
            if (self) self->InstantiateBonusShop(tab, player);
        });

        UIText& count = AddLabel(e, root, object + "_Count", {kColumnX + 34 + shift, y - 16}, {56, 16}, 2);
        count.alignment = TextAlign::Left;
        count.color = kValueColour;
        count.raycastTarget = false;
        if (twoPlayers)
            TallLayout(count.gameObject(), [face2](ScreenLayout::Place& p) {
                p.position = {face2, kTallConsumablesY + 42, p.position.z};
            }).OnShape([](GameObject& o, bool tall) {
                if (auto* t = o.GetComponent<UIText>()) t->alignment = tall ? TextAlign::Center : TextAlign::Left;
            });
        else
            TallAt(count.gameObject(), {slot + 52, kTallConsumablesY - 16});
        *(player == 2 ? counts2 : counts)[i] = &count;
    }
}
}  // namespace

void BuildBonusPanel(Engine& e, Camera& camera, ClassicGame& game, ClassicMenuInGame& menu, ClassicGerb& eagle) {
    GameObject& root = e.CreateObject("Buttons");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.worldCamera = &camera;
    canvas.sortingOrder = kBonusPanelCanvasOrder;
    auto& panel = root.AddComponent<ClassicBonusPanel>();
    panel.bonusShop = BonusShop::kTemplateName;

    const bool twoPlayers = GameSession::Of(e).run.players == 2;
    BuildConsumables(e, root, panel, game, 1, twoPlayers);
    if (twoPlayers) BuildConsumables(e, root, panel, game, 2, true);

    // Why a press gave nothing, for a moment, over the top of the field.
    UIText& notice = AddLabel(e, root, "Notice", {0, 200}, {416, 16}, 2);
    notice.color = kValueColour;
    notice.raycastTarget = false;
    TallAt(notice.gameObject(), {0, 440});
    panel.noticeText = &notice;

    menu.bonusPanel = root;
    eagle.bonusPanel = root;
    // The pause menu shows the panel when the battle starts.
    root.SetActive(false);
}

}  // namespace iv::scenes
