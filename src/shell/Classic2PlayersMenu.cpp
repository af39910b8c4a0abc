#include "shell/Classic2PlayersMenu.h"

#include "battle/ClassicGame.h"
#include "game/UserProfileModule.h"

namespace iv {

void Classic2PlayersMenu::Awake() {
    IronvaleOnline::Awake();
    Bind("SameScreenButton", [this] { SameScreenButton(); });
    Bind("OnlineButton", [this] { OnlineButton(); });
}

void Classic2PlayersMenu::SameScreenButton() {
    const int level = sUserProfile ? sUserProfile->playerMaxOpenedLevel : 1;
    Run().constructedLevel = 0;
    Run().ResetSessionScores();
    ClassicGame::StartLevel(engine(), level < 1 ? 1 : level, 2);
}

void Classic2PlayersMenu::OnlineButton() { ShowMessage(MessageTypes::Standart, kOnlineNotReady); }

}  // namespace iv
