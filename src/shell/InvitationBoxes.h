// InvitationBoxes: a friend's invitation opens its box ("PLAYER <nick> INVITES YOU TO PLAY") on
// whatever screen the signed-in player is on: the menus, level selection, the editor, the tally,
// the online page. A battle is not covered or paused for it: the invitation waits, and its box
// comes on the screen after the battle while it is still open (the server ends one after 60 s).
// START accepts (the app then plays the match), DECLINE declines; a box whose invitation ended
// (cancelled, expired, taken elsewhere) goes by itself, and one that went with its screen
// unanswered comes again on the next.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/IronvaleOnline.h"

namespace iv {

class InvitationBoxes : public IronvaleOnline {
public:
    void Update() override;
    // The screens where no box opens: the start-up's and the battle's.
    static bool Waits(const std::string& scene);

private:
    struct Open {
        std::string invitation;
        ObjectRef box;
        std::string scene;  // where it was opened
    };
    std::vector<Open> open;
    std::set<std::string> answered;  // answered on the box, or ended while it was open
};

}  // namespace iv
