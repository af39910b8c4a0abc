// ClassicBonusPanel: the battle's four consumable buttons. Each shows the stored balance of its
// consumable and, after a rewarded video watched to the end, grants it at once: a life (or the
// continue of a lost battle), a one-step upgrade of the tank, a 10 s shield, or the armoured
// wall round the eagle. The panel also opens the bonus shop over the battle on a consumable's
// tab. Lives on the object "Buttons"; the pause menu shows and hides it.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class UIText;

class ClassicBonusPanel : public IronvaleOnline {
public:
    static constexpr float kUpgradedBulletSpeed = 25.5f;
    static constexpr float kShieldSeconds = 10;
    static constexpr int kTopClass = 5;
    static constexpr double kNoticeSeconds = 2.5;  // real time

    ComponentRef<UIText> bonusLifeText;
    ComponentRef<UIText> bonusStarsText;
    ComponentRef<UIText> bonusShieldsText;
    ComponentRef<UIText> bonusShovelsText;
    // In a battle of two, player 2's buttons show the same balances on their half.
    ComponentRef<UIText> bonusLifeText2;
    ComponentRef<UIText> bonusStarsText2;
    ComponentRef<UIText> bonusShieldsText2;
    ComponentRef<UIText> bonusShovelsText2;
    std::string bonusShop;  // template of the shop window
    // Says for a while why a press gave nothing (no video yet, a video closed early); may be unset.
    ComponentRef<UIText> noticeText;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void BonusPanelUpdate();
    // "Live", "Star", "Shield" or "Shovel"; any other name plays the video and grants nothing.
    void ActivateBonus(const std::string& bonus) { ActivateBonus(bonus, 1); }
    // The same for a player's own button: the reward goes to that player's tank and record.
    void ActivateBonus(const std::string& bonus, int player);
    // Pauses the battle and opens the shop over it on the tab ("Coins", "Life", "Stars",
    // "Shields", "Shovels"). Does nothing while the battle cannot pause (its first 2 s, a pause
    // just toggled) or when a shop is already open.
    void InstantiateBonusShop(const std::string& tab) { InstantiateBonusShop(tab, 1); }
    // The same from a player's own plus: a continue the shop then gives is that player's.
    void InstantiateBonusShop(const std::string& tab, int player);

    // The shop tab of a consumable ("Live" -> "Life", ...); "Coins" for any other name.
    static std::string TabOf(const std::string& bonus);

private:
    void GiveBonus(const std::string& bonus, int player);
    void HandleShortcuts();
    void ShowNotice(const std::string& text);

    double noticeUntil = -1;  // real time; below 0 when no notice is up
};

}  // namespace iv
