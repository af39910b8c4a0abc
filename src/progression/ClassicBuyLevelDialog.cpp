#include "progression/ClassicBuyLevelDialog.h"

#include "game/AudioModule.h"
#include "game/UserProfileModule.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UIText.h"
#include "progression/ClassicSelectLevel.h"

namespace iv {

void ClassicBuyLevelDialog::Awake() {
    IronvaleOnline::Awake();
    Bind("ShowTheDialog", [this] { ShowTheDialog(); });
}

// Does nothing when the screen is unset or has no GraphicRaycaster.
void ClassicBuyLevelDialog::SetRaycaster(bool enabled) {
    GameObject* screen = selectLevelObject.Get();
    if (auto* raycaster = screen ? screen->GetComponent<GraphicRaycaster>() : nullptr) raycaster->SetEnabled(enabled);
}

void ClassicBuyLevelDialog::ShowTheDialog() {
    SetRaycaster(false);
    const int coins = sUserProfile ? sUserProfile->purchaseBalanceCoins : 0;
    if (auto* t = buyLevelCoinsBalanceText.Get()) t->text = std::to_string(coins);
    if (auto* t = buyLevelNumberText.Get()) t->text = std::to_string(selectedLevelNumber);
    if (auto* t = buyLevelPriceText.Get()) t->text = std::to_string(selectedLevelNumber);
    // Too few coins: the dialog says so, and its first button leads to the shop instead.
    const int missing = selectedLevelNumber - coins;
    if (auto* t = shortOfCoinsText.Get())
        t->text = missing > 0 ? "NOT ENOUGH COINS: " + std::to_string(missing) + " MORE" : "";
    if (auto* t = yesLabelText.Get()) t->text = missing > 0 && openShop ? "SHOP" : "YES";

    // Keys and the pad answer the dialog now, and go back to the grid where they were. The shop
    // shows the dialog again over itself: the grid's selection is kept from the first time.
    if (auto* events = EventSystem::Of(engine())) {
        GameObject* sel = events->currentSelectedGameObject();
        if (sel && sel != &gameObject() && !sel->GetComponentInParent<ClassicBuyLevelDialog>()) returnSelection = sel;
        if (GameObject* first = firstSelected.Get()) events->SetSelectedGameObject(first);
    }
}

void ClassicBuyLevelDialog::Button_Yes() {
    if (!sUserProfile) return;
    UserProfileModule& profile = *sUserProfile;
    const int n = selectedLevelNumber;
    if (profile.purchaseBalanceCoins < n) {
        PulseBalance();
        if (openShop) openShop();
        return;
    }
    profile.purchaseBalanceCoins -= n;
    profile.playerMaxOpenedLevel = n;
    // The coins and the level in one write, at once: a game killed after a purchase has either
    // paid and opened the level, or neither.
    profile.SaveProfileNow();
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndSFX_Coin, 1);
    SetRaycaster(true);
    if (GameObject* screen = selectLevelObject.Get())
        if (auto* grid = screen->GetComponent<ClassicSelectLevel>()) grid->ActivateLevelNumberButtonsAndDrowLock();
    Close();
}

void ClassicBuyLevelDialog::Button_No() {
    SetRaycaster(true);
    Close();
}

void ClassicBuyLevelDialog::Close() {
    gameObject().SetActive(false);
    if (auto* events = EventSystem::Of(engine())) {
        GameObject* back = returnSelection.Get();
        // If the remembered widget is gone or hidden, the selection is cleared, so keys do not
        // stay on a button of the hidden dialog.
        events->SetSelectedGameObject(back && back->activeInHierarchy() ? back : nullptr);
    }
    // ShowTheDialog does not overwrite this when nothing is selected, so an old value would carry
    // over to the next opening.
    returnSelection = nullptr;
}

void ClassicBuyLevelDialog::PulseBalance() {
    UIText* text = buyLevelCoinsBalanceText.Get();
    auto* tweens = engine().GetSystem<TweenSystem>();
    if (!text || !tweens) return;
    GameObject& label = text->gameObject();
    // A second press may come in mid-pulse. Without the stop and the reset to 1, the new pulse
    // would start from the enlarged size and return to it.
    tweens->StopAll(label);
    label.SetLocalScale({1, 1});
    // Two yoyo loops are one trip up to kPulseScale and one back, so the label ends at its normal
    // size.
    tweens->Scale(label, {kPulseScale, kPulseScale},
                  TweenDef{.duration = kPulseSeconds, .ease = Ease::Linear, .loops = 2, .loopMode = LoopMode::Yoyo});
}

}  // namespace iv
