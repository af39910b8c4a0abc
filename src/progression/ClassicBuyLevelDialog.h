// ClassicBuyLevelDialog: offers the next locked level for its number in coins. While it is open
// the grid under it takes no clicks; with too few coins Yes only pulses the balance.
#pragma once

#include <functional>
#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class UIText;

class ClassicBuyLevelDialog : public IronvaleOnline {
public:
    int selectedLevelNumber = 0;
    ComponentRef<UIText> buyLevelCoinsBalanceText;
    ComponentRef<UIText> buyLevelNumberText;
    ComponentRef<UIText> buyLevelPriceText;
    ComponentRef<UIText> shortOfCoinsText;  // says how many coins are missing, empty otherwise
    ComponentRef<UIText> yesLabelText;      // YES, or SHOP while the coins are too few
    // Opens the bonus shop over the dialog on its coins (the scene wires it: the shop sits above
    // this layer); the shop's back button shows the dialog again with the new balance.
    std::function<void()> openShop;
    std::string bonusShop;  // template of the bonus shop; no operation of the dialog uses it
    ObjectRef selectLevelObject;
    // Where the keys and the pad start while the dialog is open (scene data; may be unset).
    ObjectRef firstSelected;

    static constexpr float kPulseScale = 2.0f;
    static constexpr double kPulseSeconds = 0.2;

    void Awake() override;

    void ShowTheDialog();
    void Button_Yes();
    void Button_No();

private:
    void SetRaycaster(bool enabled);
    void Close();
    void PulseBalance();

    ObjectRef returnSelection;  // what was selected on the grid when the dialog opened
};

}  // namespace iv
