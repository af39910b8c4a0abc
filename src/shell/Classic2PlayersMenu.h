// Classic2PlayersMenu: the behaviour of the two-player menu scene. SAME SCREEN starts the battle of
// the player's level with two tanks on one screen; ONLINE says that online play is not ready yet
// (the online layer is absent), so no button of the screen does nothing.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class Classic2PlayersMenu : public IronvaleOnline {
public:
    static constexpr const char* kOnlineNotReady = "ONLINE PLAY IS NOT READY YET. PLAY ON ONE SCREEN WITH SAME SCREEN.";

    void Awake() override;
    // The battle of the highest level opened, for two players.
    void SameScreenButton();
    void OnlineButton();
};

}  // namespace iv
