// MenuMainShopButton: the main menu's shop button and its free coin. Every four hours a coin is
// due; until then a countdown ("H:mm:ss") stands by the button. Pressing the button while the
// coin is due collects it with a short animation and opens the shop a second later; otherwise
// it opens the shop at once.
//
// The time of the last gift is stored under "CoinBonusTime" as local time, "yyyy-MM-dd HH:mm:ss",
// which reads back to the second whatever the machine's regional settings. A stored text that
// cannot be read counts as absent: the coin is due at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class MenuMainShopButton : public IronvaleOnline {
public:
    static constexpr int64_t kGiftPeriodSeconds = 14400;  // 4 hours
    static constexpr double kShopDelaySeconds = 1;        // from the collected coin to the shop
    static constexpr const char* kStoreKey = "CoinBonusTime";
    static constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

    std::string bonusShop;        // template of the shop window
    ObjectRef shopButton;         // carries the animator whose "state" is 1 while the coin is due
    std::string coinUpAnimation;  // template, made under shopButton when the coin is collected
    ObjectRef timerCounter;       // the countdown label (a text)
    std::string lastGetTimeDate;  // local date and time of the last gift, as stored

    void Awake() override;
    // The button's first enabling: the stored time read (a new player's coin due at once) and
    // the check started, now and every second.
    void Start() override;

    // Bound to the shop button.
    void BonusShop();
    void CheckCoinBonus();

    // The gift is due strictly later than four hours after the last one.
    static bool GiftDue(int64_t secondsSinceLastGift) { return secondsSinceLastGift > kGiftPeriodSeconds; }
    // "4:00:00" less the time since the last gift, modulo a day (a clock moved back lengthens the
    // wait): 1:15:30 after the gift reads "2:44:30".
    static std::string CountdownText(int64_t secondsSinceLastGift);
    // The stored text as a date; nullopt when it is not one written in kTimeFormat.
    static std::optional<DateTime> ReadTime(const std::string& text);
    static std::string WriteTime(const DateTime& time) { return time.Format(kTimeFormat); }

private:
    // The countdown waits while the collected coin and its "+1" rise through its place.
    double countdownFrom = 0;  // game time

    void GetBonus();
    void InstantiateBonusShop();
    void SetState(int state);
    int State() const;
};

}  // namespace iv
