/*
 * Fills a fresh message with platform and version, then with the player's data if the
 * "_UserProfile" object carries its component; otherwise those fields keep their defaults. The
 * request type is left to the caller.
 */
#include "shell/Message.h"

#include "platform/core/Engine.h"
#include "shell/PlatformInfo.h"
#include "shell/_UserProfile.h"

namespace iv {

Message Message::SetStandartValues(Engine& engine) {
    Message m;
    m.platform = PlatformInfo::PlatformText(engine);
    m.appVersion = PlatformInfo::VersionText(engine);
    GameObject* o = engine.Find("_UserProfile");
    if (auto* profile = o ? o->GetComponent<_UserProfile>() : nullptr) {
        m.playerID = profile->playerID;
        m.nick = profile->playerNick;
        m.maxOpenedLevel = profile->playerMaxOpenedLevel;
        m.score = profile->playerScore;
        m.hiScore = profile->playerHiScore;
    }
    return m;
}

}  // namespace iv
