// Classic2PlayersMenu: the behaviour of the two-player menu scene. SAME SCREEN starts the battle of
// the player's level with two tanks on one screen; ONLINE opens the online page: the connection's
// state, a search, and the friend list built from friend lines (requests to answer, search hits,
// friends with their online marker and PLAY, the line that waits on an invitation). An invitation
// from a friend opens the invitation box here as on every screen (InvitationBoxes). The match that an accepted
// invitation starts is played by the app in a battle of its own (app/OnlineRun); the screen shows it is starting
// meanwhile and is there again after the battle.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/IronvaleOnline.h"

namespace iv {

class FriendLineUnit;
class UIInputField;
class UIText;

class Classic2PlayersMenu : public IronvaleOnline {
public:
    static constexpr const char* kNoAddress =
        "NO PLAY SERVER IS SET. TYPE ITS ADDRESS (WS://HOST:PORT/) UNDER SERVER IN THE SETTINGS, OR START THE GAME "
        "WITH --play-server URL.";
    // A game not started from a command line (a page): the settings alone.
    static constexpr const char* kNoAddressInSettings =
        "NO PLAY SERVER IS SET. TYPE ITS ADDRESS (WS://HOST:PORT/) UNDER SERVER IN THE SETTINGS.";
    static constexpr const char* kNoFriends = "NO FRIENDS YET. SEARCH FOR A NICK OR AN ID AND ADD THEM.";
    static constexpr int kLinesPerPage = 4;

    ObjectRef mainPage;    // SAME SCREEN, ONLINE and the keys
    ObjectRef onlinePage;  // the online page, hidden until ONLINE
    ComponentRef<UIText> statusText;
    ComponentRef<UIInputField> searchField;
    ObjectRef moreButton;  // a button with a text: the next page of the list
    std::vector<ComponentRef<FriendLineUnit>> lines;

    void Awake() override;
    void Update() override;
    // The battle of the highest level opened, for two players.
    void SameScreenButton();
    void OnlineButton();
    // Back from the online page to the two buttons (the connection stays).
    void CloseOnline();
    void SearchButton();
    void MoreButton();

private:
    // One line of the list: what it shows and whom.
    struct Entry {
        enum class Kind { Info, Wait, Standard, Search, NewFriend } kind = Kind::Info;
        std::string nick, id, text;
        bool online = false;
        int state = 1;
    };
    std::vector<Entry> Entries() const;
    void Refresh();
    void StartClient();
    bool OnlineShown() const;

    uint64_t shownVersion = ~0ull;
    int page = 0;
};

}  // namespace iv
