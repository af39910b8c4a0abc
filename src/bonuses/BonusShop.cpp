/*
 * Credits shop packs to the profile's stored balances, shows one tab page at a time and hands
 * control back to the scene underneath when the window closes. A purchase runs from a product name
 * through the pack table, whose member pointers select the balance to raise and the sound to play,
 * then on to the save and the balance labels. Tab names, pages and tab buttons are matched by
 * position, so their arrays must keep one order. Closing branches on the active scene and destroys
 * the window last.
 */
#include "bonuses/BonusShop.h"

#include "battle/ClassicGame.h"
#include "battle/ClassicMenuInGame.h"
#include "bonuses/ClassicBonusPanel.h"
#include "game/AudioModule.h"
#include "game/Message.h"
#include "game/UserProfileModule.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicBuyLevelDialog.h"

namespace iv {

namespace {
constexpr const char* kBattleScene = "3_Game";
constexpr const char* kSelectLevelScene = "2_SelectLevel";

// The tab names in the order of the tab pages.
constexpr const char* kTabNames[] = {"Coins", "Life", "Stars", "Shields", "Shovels"};

// An unset reference is skipped, so a window without one of the tab pages can still switch the
// others.
void SetActive(const ObjectRef& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

const std::vector<ShopPack>& BonusShop::Packs() {
    using P = UserProfileModule;
    using A = AudioModule;
    // Built once, on the first call. The rows hold member pointers, not values, so the table can
    // be read before a profile or an audio module exists; BuyConsumable applies the pointers to
    // the live modules.
    static const std::vector<ShopPack> packs = {
        {"53coins", &P::purchaseBalanceCoins, 53, &A::sndSFX_Coin, 50},
        {"330coins", &P::purchaseBalanceCoins, 330, &A::sndSFX_Coin, 300},
        {"1200coins", &P::purchaseBalanceCoins, 1200, &A::sndSFX_Coin, 1000},
        {"3life", &P::purchaseBalanceLife, 3, &A::sndBonus_Life, 15},
        {"33life", &P::purchaseBalanceLife, 33, &A::sndBonus_Life, 150},
        {"100life", &P::purchaseBalanceLife, 100, &A::sndBonus_Life, 450},
        {"3stars", &P::purchaseBalanceStars, 3, &A::sndTank_Upgrade, 15},
        {"33stars", &P::purchaseBalanceStars, 33, &A::sndTank_Upgrade, 150},
        {"100stars", &P::purchaseBalanceStars, 100, &A::sndTank_Upgrade, 450},
        {"3shields", &P::purchaseBalanceShields, 3, &A::sndTank_Upgrade, 15},
        {"33shields", &P::purchaseBalanceShields, 33, &A::sndTank_Upgrade, 150},
        {"100shields", &P::purchaseBalanceShields, 100, &A::sndTank_Upgrade, 450},
        {"3shovels", &P::purchaseBalanceShovels, 3, &A::sndTank_Upgrade, 15},
        {"33shovels", &P::purchaseBalanceShovels, 33, &A::sndTank_Upgrade, 150},
        {"100shovels", &P::purchaseBalanceShovels, 100, &A::sndTank_Upgrade, 450},
    };
    return packs;
}

// The match is exact. The result points into the static table, so it stays valid after the call
// and must not be freed.
const ShopPack* BonusShop::FindPack(const std::string& product) {
    for (const ShopPack& pack : Packs())
        if (pack.name == product) return &pack;
    return nullptr;
}

void BonusShop::Awake() {
    IronvaleOnline::Awake();
    Bind("BackButton", [this] { BackButton(); });
    Bind("UpdateShopBalanceValuesButton", [this] { UpdateShopBalanceValuesButton(); });
}

void BonusShop::Start() {
    if (comCanvas) comCanvas->worldCamera = comMainCamera;
    UpdateShopBalanceValues(engine());
    EventSystem* events = EventSystem::Of(engine());
    if (!events) return;
    // Read before the focus moves to a tab button below; read later, it would name a button of
    // this window and BackButton would have nothing useful to return to.
    returnSelection = events->currentSelectedGameObject();
    // Keys and the pad start on the tab shown (the first tab when none is).
    ObjectRef first = tabCoinsButton;
    const ObjectRef* pages[] = {&tabCoins, &tabLife, &tabStars, &tabShields, &tabShovels};
    // The index of the active page picks the name, and the name picks the button. If that button
    // is unset, `first` becomes empty and the selection stays where it was.
    for (int i = 0; i < 5; ++i)
        if (*pages[i] && (*pages[i])->activeSelf()) first = ButtonOf(kTabNames[i]);
    if (first) events->SetSelectedGameObject(first.Get());
}

void BonusShop::Update() {
    if (!closeOnEscape) return;
    const EventSystem* events = EventSystem::Of(engine());
    if (events && events->inputCaptured) return;  // a full-screen ad has the keys
    if (Input(engine().input()).GetKeyDown(Key::Escape)) BackButton();
}

ObjectRef BonusShop::ButtonOf(const std::string& tab) const {
    const ObjectRef* buttons[] = {&tabCoinsButton, &tabLifeButton, &tabStarsButton, &tabShieldsButton,
                                  &tabShovelsButton};
    for (int i = 0; i < 5; ++i)
        if (tab == kTabNames[i]) return *buttons[i];
    return {};
}

void BonusShop::SwitchTab(const std::string& tab) {
    const ObjectRef* pages[] = {&tabCoins, &tabLife, &tabStars, &tabShields, &tabShovels};
    // Hiding all pages first leaves at most one showing, whichever was open before.
    for (const ObjectRef* page : pages) SetActive(*page, false);
    for (int i = 0; i < 5; ++i)
        if (tab == kTabNames[i]) SetActive(*pages[i], true);
}

void BonusShop::BuyConsumable(const std::string& product) {
    // The record a store would be sent; no store exists, so it goes no further.
    (void)Message::SetStandartValues(engine());
    // Without a profile there is no balance to credit, so there is no sound and no save either.
    if (!sUserProfile) return;
    int recordedAmount = 0;
    // For "330coins" the coin balance rises by 330, the coin sound plays and 300 is kept for the
    // record. The credit does not depend on the audio module.
    if (const ShopPack* pack = FindPack(product)) {
        (*sUserProfile).*(pack->balance) += pack->added;
        if (sAudio) sAudio->PlaySoundGeneral((*sAudio).*(pack->sound), 1);
        recordedAmount = pack->recordedAmount;
    }
    // Comes after the credit, so the balances are already raised when the save is asked for. A
    // product that is not in the table still gets here, with amount 0 and unchanged balances.
    sUserProfile->SavePurchasesBalance(recordedAmount, product);
    UpdateShopBalanceValues(engine());
}

// Static and given the engine, so it needs no open shop window; without a profile the labels keep
// their old text.
void BonusShop::UpdateShopBalanceValues(Engine& engine) {
    const auto* profile = Modules::Of(engine).userProfile.Get();
    if (!profile) return;
    const std::pair<const char*, int> labels[] = {{"BalanceValueCoin", profile->purchaseBalanceCoins},
                                                  {"BalanceValueLife", profile->purchaseBalanceLife},
                                                  {"BalanceValueStar", profile->purchaseBalanceStars},
                                                  {"BalanceValueShield", profile->purchaseBalanceShields},
                                                  {"BalanceValueShovel", profile->purchaseBalanceShovels}};
    // Every label of that name: the shop's own and any the screen under it shows.
    for (const auto& object : engine.Objects()) {
        // Labels hidden at this moment are passed over and keep their old number until a later
        // call finds them active.
        if (!object || !object->activeInHierarchy()) continue;
        for (const auto& [name, value] : labels)
            if (object->name == name)
                if (auto* text = object->GetComponent<UIText>()) text->text = std::to_string(value);
    }
}

void BonusShop::UpdateShopBalanceValuesButton() { UpdateShopBalanceValues(engine()); }

void BonusShop::BackButton() {
    if (closing) return;  // a click and Escape in the same frame close it once
    closing = true;
    const std::string& scene = engine().ActiveScene();
    if (scene == kBattleScene) {
        ClassicGame* game = ClassicGame::Of(engine());
        // The same call that paused the battle when the panel opened the shop; made a second time,
        // it resumes it.
        if (auto* menu = game ? game->GetComponent<ClassicMenuInGame>() : nullptr) menu->Pause(true);
        // A continue needs a lost battle, an earlier request for a life and stock to pay for it.
        // Asking with 0 lives and buying "3life" gives a stock of 3, so the player who asked
        // continues; closing with the stock still at 0 falls through to the next branch.
        if (sUserProfile && sUserProfile->purchaseBalanceLife > 0 && Run().clickOnLiveBonus && Battle().gameOver &&
            game) {
            game->StopGameOver(Run().clickOnLiveBonusPlayer);
            // The continue spent a stored life: written now, not at the next full save.
            sUserProfile->SavePurchasesBalance(0, "");
        } else if (Battle().gameOver) {
            if (game) game->SetLifeButtons(1);
        }
        // Runs after the continue, because both purchases and the life just spent change the
        // counts the panel shows. The search includes inactive objects, so a hidden panel is
        // updated too.
        if (GameObject* buttons = engine().FindIncludingInactive("Buttons"))
            if (auto* panel = buttons->GetComponent<ClassicBonusPanel>()) panel->BonusPanelUpdate();
    } else {
        // Back where the player was before the shop (the battle gives the keys to its controls
        // itself when it resumes); the dialog below may then choose its own first button.
        if (EventSystem* events = EventSystem::Of(engine()); events && returnSelection)
            events->SetSelectedGameObject(returnSelection.Get());
        // Shown again after the focus is restored, so a first button chosen by the dialog is not
        // overwritten.
        if (scene == kSelectLevelScene)
            if (GameObject* dialog = engine().Find("BuyLevelDialog"))
                if (auto* buy = dialog->GetComponent<ClassicBuyLevelDialog>()) buy->ShowTheDialog();
    }
    // Last, since everything above still uses this object. `closing` is never reset, so a further
    // call does nothing.
    engine().Destroy(gameObject());
}

}  // namespace iv
