/*
 * Fills a request record with the platform, the version and, when the user profile module is in
 * its Modules slot, the player's standing; without a profile those fields keep their defaults.
 */
#include "game/Message.h"

#include "game/Modules.h"
#include "game/PlatformInfo.h"
#include "game/UserProfileModule.h"
#include "platform/core/Engine.h"

namespace iv {

Message Message::SetStandartValues(Engine& engine) {
    Message m;
    m.platform = PlatformInfo::PlatformText(engine);
    m.appVersion = PlatformInfo::VersionText(engine);
    if (auto* profile = Modules::Of(engine).userProfile.Get()) {
        m.playerID = profile->playerID;
        m.nick = profile->playerNick;
        m.maxOpenedLevel = profile->playerMaxOpenedLevel;
        m.score = profile->playerScore;
        m.hiScore = profile->playerHiScore;
    }
    return m;
}

}  // namespace iv
