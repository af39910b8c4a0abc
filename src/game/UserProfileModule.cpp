#include "game/UserProfileModule.h"

#include <cstdio>
#include <limits>
#include <type_traits>

#include "game/AppModule.h"
#include "game/AuthorizationModule.h"
#include "game/PlatformInfo.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/storage/WriteBatch.h"

namespace iv {

namespace {
constexpr const char* kBalanceKeys[] = {"audioPlayer1", "audioPlayer2", "audioPlayer3", "audioPlayer4", "audioPlayer5"};

const char* Kind(KeyValueStore::ValueType type) {
    switch (type) {
        case KeyValueStore::ValueType::Int: return "a whole number";
        case KeyValueStore::ValueType::Float: return "a number with a fraction";
        case KeyValueStore::ValueType::String: return "text";
        default: return "no value";
    }
}

// A stored value the game cannot use (a damaged or hand-edited store) starts from the key's
// default instead, with one line on stderr, whether it is of another type or out of range; the
// stored value is left for the next save to mend.
bool OfType(const KeyValueStore& store, const std::string& key, KeyValueStore::ValueType wanted,
            const std::string& fallback) {
    const KeyValueStore::ValueType stored = store.TypeOf(key);
    if (stored == KeyValueStore::ValueType::None || stored == wanted) return true;
    logging::Writef(LogLevel::Warn, "stored \"%s\" is %s, not %s; using %s", key.c_str(), Kind(stored), Kind(wanted),
                    fallback.c_str());
    return false;
}

template <class T>
T StoredInRange(const KeyValueStore& store, const std::string& key, T fallback,
                T low = std::numeric_limits<T>::lowest(), T high = std::numeric_limits<T>::max()) {
    constexpr bool isFloat = std::is_same_v<T, float>;
    if (!OfType(store, key, isFloat ? KeyValueStore::ValueType::Float : KeyValueStore::ValueType::Int,
                std::to_string(fallback)))
        return fallback;
    const T value = isFloat ? static_cast<T>(store.GetFloat(key, static_cast<float>(fallback)))
                            : static_cast<T>(store.GetInt(key, static_cast<int>(fallback)));
    if (value >= low && value <= high) return value;  // false for NaN too
    const std::string shown =
        isFloat ? std::to_string(static_cast<double>(value)) : std::to_string(static_cast<long long>(value));
    logging::Writef(LogLevel::Warn, "stored \"%s\" %s is out of range (%s ... %s); using %s", key.c_str(),
                    shown.c_str(), std::to_string(low).c_str(), std::to_string(high).c_str(),
                    std::to_string(fallback).c_str());
    return fallback;
}

std::string StoredText(const KeyValueStore& store, const std::string& key) {
    return OfType(store, key, KeyValueStore::ValueType::String, "\"\"") ? store.GetString(key, "") : "";
}
}  // namespace

KeyValueStore* UserProfileModule::Store() const { return StoreSystem::Of(engine()); }

void UserProfileModule::Awake() {
    IronvaleOnline::Awake();
    Modules::Register(&Modules::userProfile, *this);
}

void UserProfileModule::OnEnable() {
    if (started) return;  // once per run, however often the object is re-enabled
    started = true;
    engine().targetFrameRate = 60;
    GetPlayerProfileLocal();
    ApplySettings();
    Bind("GetMobilePlatformUserIDController", [this] { GetMobilePlatformUserIDController(); });
    Bind("Timer", [this] { Timer(); });
    GetMobilePlatformUserID();
    InvokeRepeating("Timer", 1, 1);
}

void UserProfileModule::GetPlayerProfileLocal() {
    KeyValueStore* store = Store();
    if (!store) return;
    playerNick = StoredText(*store, "Nick");
    playerScore = StoredInRange(*store, "PlayerScore", 0);
    playerHiScore = StoredInRange(*store, "PlayerHiScore", startableHiScore);
    playerMaxOpenedLevel = StoredInRange(*store, "ProgressLevel", 1, 1, kHighestLevel);
    settingVolumeLevel = StoredInRange(*store, "Volume", 0);
    settingJoystickType = StoredInRange(*store, "JoystickType", 2, 1, 3);
    settingJoystickSize = StoredInRange(*store, "JoystickSize", 1.0f, 0.5f, 2.0f);
    settingJoystickAppearance = StoredInRange(*store, "JoystickAppearance", 100, 0, 100);
    settingVibrationInGame = StoredInRange(*store, "Vibration", 1) == 1;
    settingShowDebugInfo = StoredInRange(*store, "ShowDebug", 0) == 1;
    purchaseBalanceCoins = StoredInRange(*store, kBalanceKeys[0], 0);
    purchaseBalanceLife = StoredInRange(*store, kBalanceKeys[1], 0);
    purchaseBalanceStars = StoredInRange(*store, kBalanceKeys[2], 0);
    purchaseBalanceShields = StoredInRange(*store, kBalanceKeys[3], 0);
    purchaseBalanceShovels = StoredInRange(*store, kBalanceKeys[4], 0);
}

void UserProfileModule::ApplySettings() {
    if (auto* audio = engine().GetSystem<AudioSystem>())
        audio->mixer().SetFloat(kVolumeParameter, static_cast<float>(settingVolumeLevel));
}

void UserProfileModule::OnDestroy() { WritePendingSaves(); }

void UserProfileModule::WritePendingSaves() {
    if (started) Timer();
}

// ---- User id ---------------------------------------------------------------------------------

std::string UserProfileModule::GetMobilePlatformUserIDLocal() {
    if (PlatformInfo::IsDesktopEditor(engine())) return "Tester";
    KeyValueStore* store = Store();
    return store ? store->GetString("UserID", "") : "";
}

void UserProfileModule::GetMobilePlatformUserID() {
    playerID = GetMobilePlatformUserIDLocal();
    if (playerID.empty())
        GetMobilePlatformUserIDController();
    else if (sApp)
        sApp->logPlatformAuthorizationState = "LocalData";
}

void UserProfileModule::GetMobilePlatformUserIDController() {
    if (sApp && sApp->offlineAuthorization) return;
    if (playerID.empty() && sApp && sApp->internetAvailable) {
        if (sAuthorization) sAuthorization->PlatformAuthorization();
        return;
    }
    if (!playerID.empty()) return;
    if (sApp) sApp->GetInternetStatus();
    // Asked again every second until signed in: the name is made once.
    static const std::string retry = "GetMobilePlatformUserIDController";
    Invoke(retry, 1);
    if (sApp) sApp->logPlatformAuthorizationState = "Connection attempt";
}

// ---- Saves -----------------------------------------------------------------------------------

void UserProfileModule::WriteBalances(WriteBatch& batch) const {
    const int balances[] = {purchaseBalanceCoins, purchaseBalanceLife, purchaseBalanceStars, purchaseBalanceShields,
                            purchaseBalanceShovels};
    for (int i = 0; i < 5; ++i) batch.SetInt(kBalanceKeys[i], balances[i]);
}

void UserProfileModule::Timer() {
    if (needSaveAllTrigger) SaveProfileAndPurchases();
    if (NeedSaveLocalProgress) SaveLocalProgress();
}

void UserProfileModule::SaveProfileAndPurchases() {
    if (!playerID.empty()) {
        Message m = Message::SetStandartValues(engine());
        m.requestType = "UpdateProfile";
        Prepare(m);
    }
    if (KeyValueStore* store = Store()) {
        WriteBatch batch;
        batch.SetString("Nick", playerNick);
        batch.SetInt("ProgressLevel", playerMaxOpenedLevel);
        batch.SetInt("PlayerScore", playerScore);
        batch.SetInt("PlayerHiScore", playerHiScore);
        batch.SetInt("Volume", settingVolumeLevel);
        batch.SetInt("JoystickType", settingJoystickType);
        batch.SetFloat("JoystickSize", settingJoystickSize);
        batch.SetInt("JoystickAppearance", settingJoystickAppearance);
        batch.SetInt("Vibration", settingVibrationInGame ? 1 : 0);
        batch.SetInt("ShowDebug", settingShowDebugInfo ? 1 : 0);
        WriteBalances(batch);
        // A save the disk refused stays asked for: the next tick tries again.
        if (!store->Write(batch)) return;
    }
    Log("UpdateProfileComplete");
    needSaveAllTrigger = false;
}

void UserProfileModule::SaveProfileNow() {
    needSaveAllTrigger = true;
    SaveProfileAndPurchases();
}

void UserProfileModule::SaveLocalProgress() {
    if (KeyValueStore* store = Store()) {
        WriteBatch batch;
        batch.SetString("Nick", playerNick);
        batch.SetInt("PlayerScore", playerScore);
        batch.SetInt("PlayerHiScore", playerHiScore);
        batch.SetInt("ProgressLevel", playerMaxOpenedLevel);
        // Also when called directly (a won level): the tick tries a refused save again.
        NeedSaveLocalProgress = !store->Write(batch);
        return;
    }
    NeedSaveLocalProgress = false;
}

void UserProfileModule::SavePurchasesBalance(int purchaseAmount, const std::string& transactionID) {
    if (purchaseAmount > 0 && !PlatformInfo::IsDesktopEditor(engine())) {
        Message m = Message::SetStandartValues(engine());
        m.requestType = "SavePurchases";
        m.eventMessage = transactionID;
        m.purchaseAmount = purchaseAmount;
        Prepare(m);
    }
    if (KeyValueStore* store = Store()) {
        WriteBatch batch;
        WriteBalances(batch);
        // The full save holds the balances too: a refused write is made again on the next tick.
        if (!store->Write(batch)) needSaveAllTrigger = true;
    }
    Log("SavePurchasesBalance");
}

void UserProfileModule::LocalProfileUpdateFromServer(const Message& record, bool newProfile) {
    if (newProfile && purchaseBalanceLife == 0 && purchaseBalanceStars == 0 && purchaseBalanceShields == 0 &&
        purchaseBalanceShovels == 0) {
        purchaseBalanceLife = purchaseBalanceStars = purchaseBalanceShields = purchaseBalanceShovels = 5;
    }
    playerNick = record.nick;
    playerScore = record.score;
    playerHiScore = record.hiScore;
    playerMaxOpenedLevel = record.maxOpenedLevel;
    currentPlayerIsTester = record.betatester;
    NeedSaveLocalProgress = true;
    Log("AuthorizationSuccess");
}

void UserProfileModule::Prepare(Message message) {
    // No transport exists: the record is kept only as the latest one, for tests and debugging.
    lastPreparedMessage = std::move(message);
    ++preparedMessageCount;
}

}  // namespace iv
