/*
 * Loads the player's profile from the key-value store, applies the volume, settles the player id
 * and writes changes back. Load and Write both follow the field table, so a save is just a bit
 * that selects rows. OnEnable loads first, then applies settings, then starts the id lookup and
 * the repeating Timer. Other code raises a flag, and the tick turns it into a full or progress
 * save; a write the store refuses leaves or raises a flag, so a later tick repeats it. Requests
 * for a server are filled in but stay in memory.
 */
#include "game/UserProfileModule.h"

#include <cstdio>
#include <limits>
#include <type_traits>

#include "game/AppModule.h"
#include "game/AuthorizationModule.h"
#include "game/PlatformInfo.h"
#include "game/ProfileFields.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/storage/WriteBatch.h"

namespace iv {

namespace {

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
    // A key with no value passes as well: the getter called next then returns its own fallback,
    // and a fresh store logs no warnings.
    const KeyValueStore::ValueType stored = store.TypeOf(key);
    if (stored == KeyValueStore::ValueType::None || stored == wanted) return true;
    logging::Writef(LogLevel::Warn, "stored \"%s\" is %s, not %s; using %s", key.c_str(), Kind(stored), Kind(wanted),
                    fallback.c_str());
    return false;
}

// Gives the stored number if both its type and its range fit, otherwise the fallback. For
// ProgressLevel, with range 1 to 9999 and fallback 1, a stored 0 or 10000 is logged and becomes 1,
// while 42 is returned unchanged.
template <class T>
T StoredInRange(const KeyValueStore& store, const std::string& key, T fallback,
                T low = std::numeric_limits<T>::lowest(), T high = std::numeric_limits<T>::max()) {
    // The type must match exactly: a whole number stored under a float key is refused, not
    // converted.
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

// Text rows have no fallback of their own, so both an absent key and a value of another type give
// an empty string.
std::string StoredText(const KeyValueStore& store, const std::string& key) {
    return OfType(store, key, KeyValueStore::ValueType::String, "\"\"") ? store.GetString(key, "") : "";
}

// One field of the table from the store into the profile.
void Load(const KeyValueStore& store, const ProfileField& f, UserProfileModule& p) {
    const std::string key(f.key);
    switch (f.type) {
        case ProfileType::Text: p.*f.text = StoredText(store, key); break;
        case ProfileType::Int:
            // The table keeps its bounds as double, which holds each 32-bit int exactly, so these
            // casts lose nothing.
            p.*f.integer = StoredInRange(store, key, static_cast<int>(f.fallback), static_cast<int>(f.low),
                                         static_cast<int>(f.high));
            break;
        case ProfileType::Float:
            p.*f.number = StoredInRange(store, key, static_cast<float>(f.fallback), static_cast<float>(f.low),
                                        static_cast<float>(f.high));
            break;
        // A flag is read as a whole number and the row's bounds are not passed on, so a stored 2
        // loads as false without a warning.
        case ProfileType::Flag: p.*f.flag = StoredInRange(store, key, static_cast<int>(f.fallback)) == 1; break;
    }
}

// The fields a save writes, from the profile into the batch.
void Write(WriteBatch& batch, unsigned save, const UserProfileModule& p) {
    for (const ProfileField& f : ProfileFields()) {
        // A row is written when it shares a bit with the save. Nick has bits 1 and 2, so the
        // progress save (2) takes it; Volume has only bit 1 and is skipped there.
        if (!(f.saves & save)) continue;
        const std::string key(f.key);
        switch (f.type) {
            case ProfileType::Text: batch.SetString(key, p.*f.text); break;
            case ProfileType::Int: batch.SetInt(key, p.*f.integer); break;
            case ProfileType::Float: batch.SetFloat(key, p.*f.number); break;
            // Written as a whole number because Load expects that type for a flag.
            case ProfileType::Flag: batch.SetInt(key, p.*f.flag ? 1 : 0); break;
        }
    }
}
}  // namespace

// May be null, so each caller checks it before use.
KeyValueStore* UserProfileModule::Store() const { return StoreSystem::Of(engine()); }

void UserProfileModule::Awake() {
    IronvaleOnline::Awake();
    Modules::Register(&Modules::userProfile, *this);
}

void UserProfileModule::OnEnable() {
    if (started) return;  // once per run, however often the object is re-enabled
    started = true;
    engine().targetFrameRate = 60;
    // Loading must come before ApplySettings, which sends the loaded volume to the mixer.
    GetPlayerProfileLocal();
    ApplySettings();
    // Both names are bound before the calls below that schedule them by name.
    Bind("GetMobilePlatformUserIDController", [this] { GetMobilePlatformUserIDController(); });
    Bind("Timer", [this] { Timer(); });
    GetMobilePlatformUserID();
    InvokeRepeating("Timer", 1, 1);
}

void UserProfileModule::GetPlayerProfileLocal() {
    KeyValueStore* store = Store();
    // Without a store the members keep their initial values.
    if (!store) return;
    for (const ProfileField& f : ProfileFields()) Load(*store, f, *this);
}

void UserProfileModule::ApplySettings() {
    if (auto* audio = engine().GetSystem<AudioSystem>())
        audio->mixer().SetFloat(kVolumeParameter, static_cast<float>(settingVolumeLevel));
}

void UserProfileModule::OnDestroy() { WritePendingSaves(); }

void UserProfileModule::WritePendingSaves() {
    // Until OnEnable has loaded the profile the members still hold their defaults, and saving
    // those would overwrite the stored ones.
    if (started) Timer();
}

// ---- User id ---------------------------------------------------------------------------------

std::string UserProfileModule::GetMobilePlatformUserIDLocal() {
    // A fixed id is never empty, so the desktop editor does not enter the sign-in retries.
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

// Takes one step towards an id. Offline authorization or an id already present ends the retries.
// With no id but a connection, it hands over to the authorization module and schedules nothing
// more itself. In the remaining case it asks for the connection status and calls itself again in a
// second.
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

void UserProfileModule::WriteBalances(WriteBatch& batch) const { Write(batch, kBalanceSave, *this); }

void UserProfileModule::Timer() {
    if (needSaveAllTrigger) SaveProfileAndPurchases();
    if (NeedSaveLocalProgress) SaveLocalProgress();
}

// Prepares an update request if there is an id, then writes each row marked for the full save in
// one batch. The trigger is lowered only after the store took the batch, or when there is no store
// to write to.
void UserProfileModule::SaveProfileAndPurchases() {
    if (!playerID.empty()) {
        Message m = Message::SetStandartValues(engine());
        m.requestType = "UpdateProfile";
        Prepare(m);
    }
    if (KeyValueStore* store = Store()) {
        WriteBatch batch;
        Write(batch, kFullSave, *this);
        // A save the disk refused stays asked for: the next tick tries again.
        if (!store->Write(batch)) return;
    }
    Log("UpdateProfileComplete");
    needSaveAllTrigger = false;
}

void UserProfileModule::SaveProfileNow() {
    // Raised before the attempt, because a refused write returns early and leaves the flag as it
    // finds it; the next tick then tries again.
    needSaveAllTrigger = true;
    SaveProfileAndPurchases();
}

void UserProfileModule::SaveLocalProgress() {
    if (KeyValueStore* store = Store()) {
        WriteBatch batch;
        Write(batch, kProgressSave, *this);
        // Also when called directly (a won level): the tick tries a refused save again.
        NeedSaveLocalProgress = !store->Write(batch);
        return;
    }
    // With no store a retry could not succeed either, so the request is dropped.
    NeedSaveLocalProgress = false;
}

// The amount decides only whether a purchase request is prepared. With 0 or less, or in the
// desktop editor, the balances are still written.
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

// Replaces the local nick, scores and opened level with the record's values, even where the local
// ones are higher. A new profile gets five of each consumable, but only if all four are zero: a
// single shield left over means no gift. Coins are neither checked nor given.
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
    // Leaves the write of the replaced fields to the next tick.
    NeedSaveLocalProgress = true;
    Log("AuthorizationSuccess");
}

void UserProfileModule::Prepare(Message message) {
    // No transport exists: the record is kept only as the latest one, for tests and debugging.
    lastPreparedMessage = std::move(message);
    ++preparedMessageCount;
}

}  // namespace iv
