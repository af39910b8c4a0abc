/*
 * Builds a request record from the platform, the version and the current values of the profile
 * module on "_UserProfile"; when that object or module is absent, the profile fields keep their
 * defaults.
 */
#include "game/Message.h"

#include "game/PlatformInfo.h"
#include "game/UserProfileModule.h"
#include "platform/core/Engine.h"

namespace iv {

Message Message::SetStandartValues(Engine& engine) {
    Message m;
    m.platform = PlatformInfo::PlatformText(engine);
    m.appVersion = PlatformInfo::VersionText(engine);
    GameObject* o = engine.Find("_UserProfile");
    if (auto* profile = o ? o->GetComponent<UserProfileModule>() : nullptr) {
        m.playerID = profile->playerID;
        m.nick = profile->playerNick;
        m.maxOpenedLevel = profile->playerMaxOpenedLevel;
        m.score = profile->playerScore;
        m.hiScore = profile->playerHiScore;
    }
    return m;
}

}  // namespace iv
