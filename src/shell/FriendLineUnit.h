// FriendLineUnit: one line of a friend list, shown in one of five modes: a friend (with a play
// button), a search result (with a friend request), a new friend (accept or decline), waiting,
// or a line of information. Every mode first hides everything but the cancel button. Its
// buttons act on the play server's client (PlayClient).
#pragma once

#include <string>

#include "game/IronvaleOnline.h"
#include "platform/render/Color.h"

namespace iv {

class UIText;

class FriendLineUnit : public IronvaleOnline {
public:
    ComponentRef<UIText> nickText;
    ComponentRef<UIText> idText;
    ObjectRef idTextLabel;
    ComponentRef<UIText> infoText;
    ObjectRef playButton;     // a button with a text
    ObjectRef requestButton;  // a button with a text
    ObjectRef acceptButton;
    ObjectRef declineButton;
    ObjectRef onlineStatus;
    ObjectRef offlineStatus;
    ObjectRef cancelButton;

    static constexpr Color kOfflineTextColor{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;
    void HideAllElements();
    void MakeStandartLine(const std::string& nick, const std::string& id, bool online);
    void MakeSearchResult(const std::string& nick, const std::string& id, bool online, int state);
    void MakeNewFriendLine(const std::string& nick, const std::string& id, bool online);
    void MakeWaitLine();
    void MakeInfoLine(const std::string& info);
    // The line's buttons, through the play server: "GameInvitation" invites the line's friend
    // and waits, "AddFriend" asks them to be friends, "AcceptFriend" and "DeclineFriend" answer
    // their request, "Cancel" takes the invitation back.
    void SendFriendRequest(const std::string& typeOfRequest);

    // Whom the line shows (the id of the last Make... with a person), and the level an
    // invitation from it proposes.
    std::string personId;
    int inviteLevel = 1;

private:
    // A button's look as the scene made it, so a line made again starts from it.
    struct ButtonLook {
        std::string text;
        Color color = Color::White();
    };
    static ButtonLook LookOf(const ObjectRef& button);
    static void Restore(const ObjectRef& button, const ButtonLook& look);
    void ShowPerson(const std::string& nick, const std::string& id, bool online);
    ButtonLook playLook;
    ButtonLook requestLook;
};

}  // namespace iv
