/*
 * Starts the sign-in on Android and spreads a good answer: the user id goes to the profile and the
 * key-value store, the name fills an empty nickname, and the app module gets a state text for its
 * log line. On an iPhone only the state text is set.
 */
#include "game/AuthorizationModule.h"

#include "game/AppModule.h"
#include "game/PlatformInfo.h"
#include "game/UserProfileModule.h"
#include "platform/services/Services.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"

namespace iv {

void AuthorizationModule::Awake() {
    IronvaleOnline::Awake();
    Modules::Register(&Modules::authorization, *this);
}

void AuthorizationModule::PlatformAuthorization() {
    if (PlatformInfo::IsAndroid(engine())) {
        if (sApp) sApp->logPlatformAuthorizationState = "GoogleAuth";
        auto* services = engine().GetSystem<Services>();
        if (!services) return;
        // The answer may come after this component is gone; the checked reference then drops it.
        ComponentRef<AuthorizationModule> self(this);
        services->signIn().Authenticate([self](bool success) {
            if (self) self->OnSignInResult(success);
        });
    } else if (PlatformInfo::IsIPhone(engine())) {
        if (sApp) sApp->logPlatformAuthorizationState = "AppleAuth";
    }
}

void AuthorizationModule::OnSignInResult(bool success) {
    auto* services = engine().GetSystem<Services>();
    // A failed sign-in changes nothing, so the logged state stays "GoogleAuth".
    if (!success || !services) return;
    const std::string id = services->signIn().LocalUserId();
    const std::string name = services->signIn().LocalUserName();
    // Placeholder users of the platform are not real players.
    if (name == "Duriv" || id == "1000") return;
    if (sUserProfile) {
        // The id replaces an earlier one, while a nickname the player already has is kept.
        sUserProfile->playerID = id;
        if (sUserProfile->playerNick.empty()) sUserProfile->playerNick = name;
    }
    if (KeyValueStore* store = StoreSystem::Of(engine())) store->SetString("UserID", id);
    if (sApp) sApp->logPlatformAuthorizationState = "Success";
    Log("PlatformAuthorizationComplete");
}

}  // namespace iv
