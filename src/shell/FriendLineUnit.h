// FriendLineUnit: one line of a friend list, shown in one of five modes: a friend (with a play
// button), a search result (with a friend request), a new friend (accept or decline), waiting,
// or a line of information. Every mode first hides everything but the cancel button.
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
    // "GameInvitation" waits for the friend; "AddFriend" and "Cancel" have no service to ask.
    void SendFriendRequest(const std::string& typeOfRequest);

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
