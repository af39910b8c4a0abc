// BonusShop: the shop window, one tab page per balance (coins, lives, stars, shields, shovels)
// with three packs each. A pack is credited as soon as its button is pressed: no payment is
// taken here, and the request record a store would receive is prepared and dropped. Closing the
// window goes back to where it was opened: the battle (resumed, continued when a life was asked
// for and lives are in stock), level selection (its buy dialog refreshed) or the menu.
#pragma once

#include <string>
#include <vector>

#include "game/IronvaleOnline.h"
#include "platform/audio/AudioClip.h"

namespace iv {

class AudioModule;
class UserProfileModule;

// One pack of the shop: the balance it adds to, how much, the sound of the credit and the
// amount the purchase record carries.
struct ShopPack {
    std::string name;
    int UserProfileModule::*balance;
    int added;
    ClipPtr AudioModule::*sound;
    int recordedAmount;
};

class BonusShop : public IronvaleOnline {
public:
    static constexpr const char* kTemplateName = "BonusShop";

    ObjectRef tabCoins;
    ObjectRef tabLife;
    ObjectRef tabStars;
    ObjectRef tabShields;
    ObjectRef tabShovels;
    // The tab buttons in the same order (scene data): the keys and the pad start on the button of
    // the tab shown. May be unset.
    ObjectRef tabCoinsButton;
    ObjectRef tabLifeButton;
    ObjectRef tabStarsButton;
    ObjectRef tabShieldsButton;
    ObjectRef tabShovelsButton;
    // Escape (the pad's Back or B, a phone's back key) closes the window; off when the scene gives
    // the back button a key of its own.
    bool closeOnEscape = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the named tab ("Coins", "Life", "Stars", "Shields", "Shovels") and hides the others;
    // any other name hides all five.
    void SwitchTab(const std::string& tab);
    void BuyConsumable(const std::string& product);
    // Writes the five balances into the labels "BalanceValueCoin" ... "BalanceValueShovel" of the
    // open scene; absent labels are skipped.
    static void UpdateShopBalanceValues(Engine& engine);
    void UpdateShopBalanceValuesButton();
    void BackButton();

    // The fifteen packs; null for a name that is not one of them.
    static const std::vector<ShopPack>& Packs();
    static const ShopPack* FindPack(const std::string& product);

private:
    ObjectRef ButtonOf(const std::string& tab) const;
    ObjectRef returnSelection;  // what was selected when the window opened
    bool closing = false;
};

}  // namespace iv
