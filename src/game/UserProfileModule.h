// UserProfileModule: the one local player's nick, id, scores, opened level, settings and consumable
// balances; loaded from the key-value store at start and written back on a one-second tick.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"
#include "game/Message.h"

namespace iv {

class KeyValueStore;
class WriteBatch;

class UserProfileModule : public IronvaleOnline {
public:
    static constexpr int startableHiScore = 20000;
    // The highest level a stored profile may hold. Play goes on past level 175 through Next, one
    // level at a time, so this is far beyond any real run yet keeps every level computation in
    // range.
    static constexpr int kHighestLevel = 9999;
    // The mixer level the volume setting drives (-80 silence, 0 full).
    static constexpr const char* kVolumeParameter = "VolumeMaster";

    bool needSaveAllTrigger = false;
    bool NeedSaveLocalProgress = false;
    std::string mobilePlatformUserName;
    bool useLocalServerAuthorization = false;
    bool useLocalPlayServer2Players = false;
    std::string playerID;
    std::string playerNick;
    // The play server of online two-player games, a ws:// or wss:// address; empty: none is set
    // (the game has no address of its own).
    std::string playServer2Players;
    int playerScore = 0;
    int playerHiScore = startableHiScore;
    int playerMaxOpenedLevel = 1;
    bool currentPlayerIsTester = false;
    int settingVolumeLevel = 0;
    int settingJoystickType = 2;
    float settingJoystickSize = 1.0f;
    int settingJoystickAppearance = 100;
    bool settingVibrationInGame = true;
    bool settingShowDebugInfo = false;
    int purchaseBalanceCoins = 0;
    int purchaseBalanceLife = 0;
    int purchaseBalanceStars = 0;
    int purchaseBalanceShields = 0;
    int purchaseBalanceShovels = 0;

    // The last request record prepared (there is no transport; tests look at it).
    Message lastPreparedMessage;
    int preparedMessageCount = 0;

    void Awake() override;
    void OnEnable() override;
    // A save asked for in the last second before the game ends is still written.
    void OnDestroy() override;
    // Writes at once what the save tick would write next (a page being closed, an app sent to the
    // background, may never see that tick).
    void WritePendingSaves();
    void GetPlayerProfileLocal();
    // Applies the stored settings that act on the device: the volume, on the sound output.
    void ApplySettings();
    void LocalProfileUpdateFromServer(const Message& playerProfileFromServer, bool newProfile);
    void SavePurchasesBalance(int purchaseAmount, const std::string& transactionID);
    // The progress save (nick, score, best score, opened level), written at once; the save tick
    // also serves it when NeedSaveLocalProgress is raised.
    void SaveLocalProgress();
    // The full save, written at once rather than on the next tick, in one write: a purchase that
    // opens a level lands whole, the coins paid with the level bought. A refused write stays
    // asked for, as with needSaveAllTrigger.
    void SaveProfileNow();

private:
    void GetMobilePlatformUserID();
    std::string GetMobilePlatformUserIDLocal();
    void GetMobilePlatformUserIDController();
    void SaveProfileAndPurchases();
    void Timer();
    void Prepare(Message message);
    // Adds the five balances under their stored keys, in the stored order.
    void WriteBalances(WriteBatch& batch) const;
    KeyValueStore* Store() const;

    bool started = false;
};

}  // namespace iv
