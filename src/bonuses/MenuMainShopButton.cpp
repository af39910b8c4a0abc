#include "bonuses/MenuMainShopButton.h"

#include <cstdio>

#include "bonuses/BonusShop.h"
#include "game/AudioModule.h"
#include "game/UserProfileModule.h"
#include "platform/render/Animator.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}

std::string MenuMainShopButton::CountdownText(int64_t secondsSinceLastGift) {
    int64_t left = (kGiftPeriodSeconds - secondsSinceLastGift) % kSecondsPerDay;
    if (left < 0) left += kSecondsPerDay;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(left / 3600), static_cast<int>(left / 60 % 60),
                  static_cast<int>(left % 60));
    return text;
}

std::optional<DateTime> MenuMainShopButton::ReadTime(const std::string& text) { return DateTime::Parse(text); }

void MenuMainShopButton::Awake() {
    IronvaleOnline::Awake();
    Bind("BonusShop", [this] { BonusShop(); });
    Bind("CheckCoinBonus", [this] { CheckCoinBonus(); });
    Bind("InstantiateBonusShop", [this] { InstantiateBonusShop(); });
}

void MenuMainShopButton::Start() {
    KeyValueStore* store = StoreSystem::Of(engine());
    lastGetTimeDate = store ? store->GetString(kStoreKey, "") : "";
    if (!ReadTime(lastGetTimeDate)) {
        // A new player (or a stored time nobody can read): the first coin is due at once. The
        // clock reads whole seconds and the coin is due only strictly after four hours, so the
        // time is set one second further back.
        lastGetTimeDate = WriteTime(engine().LocalNow().AddSeconds(-kGiftPeriodSeconds - 1));
        if (store) store->SetString(kStoreKey, lastGetTimeDate);
    }
    CheckCoinBonus();
    InvokeRepeating("CheckCoinBonus", 1, 1);
}

int MenuMainShopButton::State() const {
    const auto* animator = shopButton ? shopButton->GetComponent<Animator>() : nullptr;
    return animator ? animator->GetInteger("state") : 0;
}

void MenuMainShopButton::SetState(int state) {
    if (auto* animator = shopButton ? shopButton->GetComponent<Animator>() : nullptr)
        animator->SetInteger("state", state);
}

void MenuMainShopButton::CheckCoinBonus() {
    const std::optional<DateTime> last = ReadTime(lastGetTimeDate);
    const int64_t since = last ? engine().LocalNow().ToSeconds() - last->ToSeconds() : kGiftPeriodSeconds + 1;
    const bool due = GiftDue(since);
    // Both ways: a clock moved back after the coin fell due takes the coin back off the button.
    SetState(due ? 1 : 0);
    if (timerCounter) {
        timerCounter->SetActive(!due && engine().time().time >= countdownFrom - 1e-6);
        if (auto* text = timerCounter->GetComponent<UIText>(); text && !due) text->text = CountdownText(since);
    }
}

void MenuMainShopButton::BonusShop() {
    // The window is on its way (a coin was just collected) or already open: one is enough.
    if (IsInvoking("InstantiateBonusShop") || engine().Find(bonusShop + "(Clone)")) return;
    if (State() != 1) {
        InstantiateBonusShop();
        return;
    }
    GetBonus();
    Invoke("InstantiateBonusShop", kShopDelaySeconds);
}

void MenuMainShopButton::GetBonus() {
    if (sAudio) sAudio->PlaySoundGeneral(sAudio->sndSFX_Coin, 1);
    GameObject& under = shopButton ? *shopButton.Get() : gameObject();
    if (!coinUpAnimation.empty()) engine().Instantiate(coinUpAnimation, under);
    if (sUserProfile) {
        sUserProfile->purchaseBalanceCoins += 1;
        sUserProfile->SavePurchasesBalance(0, "");
    }
    // The class, not this button's operation of the same name.
    iv::BonusShop::UpdateShopBalanceValues(engine());
    lastGetTimeDate = WriteTime(engine().LocalNow());
    if (KeyValueStore* store = StoreSystem::Of(engine())) store->SetString(kStoreKey, lastGetTimeDate);
    SetState(0);
    countdownFrom = engine().time().time + kShopDelaySeconds;
    CheckCoinBonus();
    // Back in its place once the coin has flown; the shop is open over the menu by then.
    Invoke("CheckCoinBonus", kShopDelaySeconds);
}

void MenuMainShopButton::InstantiateBonusShop() {
    if (bonusShop.empty() || engine().Find(bonusShop + "(Clone)")) return;
    engine().Instantiate(bonusShop);
}

}  // namespace iv
