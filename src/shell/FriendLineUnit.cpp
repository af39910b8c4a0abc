/*
 * Draws one line of the friend list and turns its button presses into calls on the play client.
 * Lines are reused, so each Make method first hides the old content and then shows what its mode
 * needs; a button whose text or state may have been changed is first restored to the look Awake
 * stored. ShowPerson keeps the person's id, and SendFriendRequest later acts on that id.
 */
#include "shell/FriendLineUnit.h"

#include "game/PlayClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace iv {

namespace {
void Show(const ObjectRef& o, bool shown) {
    if (o) o->SetActive(shown);
}

template <class T>
void Show(const ComponentRef<T>& c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

UIText* TextOf(const ObjectRef& button) { return button ? button->GetComponentInChildren<UIText>(true) : nullptr; }
}  // namespace

void FriendLineUnit::Awake() {
    IronvaleOnline::Awake();
    // Read before a Make method changes the buttons; taken later, OFFLINE or REQUESTED could be
    // stored as the normal text.
    playLook = LookOf(playButton);
    requestLook = LookOf(requestButton);
    Bind("GameInvitation", [this] { SendFriendRequest("GameInvitation"); });
    Bind("AddFriend", [this] { SendFriendRequest("AddFriend"); });
    Bind("Cancel", [this] { SendFriendRequest("Cancel"); });
    Bind("AcceptFriend", [this] { SendFriendRequest("AcceptFriend"); });
    Bind("DeclineFriend", [this] { SendFriendRequest("DeclineFriend"); });
}

FriendLineUnit::ButtonLook FriendLineUnit::LookOf(const ObjectRef& button) {
    ButtonLook look;
    if (const UIText* text = TextOf(button)) {
        look.text = text->text;
        look.color = text->color;
    }
    return look;
}

// Undoes what an earlier mode did to the button. Text and colour come from the stored look, while
// the button is simply made interactable, so a caller that wants it disabled must do so
// afterwards.
void FriendLineUnit::Restore(const ObjectRef& button, const ButtonLook& look) {
    if (UIText* text = TextOf(button)) {
        text->text = look.text;
        text->color = look.color;
    }
    if (auto* b = button ? button->GetComponent<UIButton>() : nullptr) b->SetInteractable(true);
}

// The cancel button is left alone, so whoever reuses a line after MakeWaitLine must hide it, as
// the menu's Refresh does before each draw.
void FriendLineUnit::HideAllElements() {
    Show(nickText, false);
    Show(idText, false);
    Show(idTextLabel, false);
    Show(infoText, false);
    Show(playButton, false);
    Show(requestButton, false);
    Show(acceptButton, false);
    Show(declineButton, false);
    Show(onlineStatus, false);
    Show(offlineStatus, false);
}

void FriendLineUnit::ShowPerson(const std::string& nick, const std::string& id, bool online) {
    personId = id;
    if (nickText) nickText->text = nick;
    if (idText) idText->text = id;
    Show(nickText, true);
    Show(idText, true);
    Show(idTextLabel, true);
    // Lights one marker only; the other is dark because the callers run HideAllElements first.
    Show(online ? onlineStatus : offlineStatus, true);
}

void FriendLineUnit::MakeStandartLine(const std::string& nick, const std::string& id, bool online) {
    HideAllElements();
    ShowPerson(nick, id, online);
    // Restoring comes before the offline changes, so a friend who was drawn as OFFLINE and is back
    // online gets the scene's text, colour and a working button again.
    Restore(playButton, playLook);
    if (!online) {
        if (UIText* text = TextOf(playButton)) {
            text->text = "OFFLINE";
            text->color = kOfflineTextColor;
        }
        if (auto* b = playButton ? playButton->GetComponent<UIButton>() : nullptr) b->SetInteractable(false);
    }
    Show(playButton, true);
}

void FriendLineUnit::MakeSearchResult(const std::string& nick, const std::string& id, bool online, int state) {
    HideAllElements();
    ShowPerson(nick, id, online);
    Restore(requestButton, requestLook);
    // Only state 0 locks the button; with other states it keeps the scene's text and can be
    // pressed.
    if (state == 0) {
        if (UIText* text = TextOf(requestButton)) text->text = "REQUESTED";
        if (auto* b = requestButton ? requestButton->GetComponent<UIButton>() : nullptr) b->SetInteractable(false);
    }
    Show(requestButton, true);
}

void FriendLineUnit::MakeNewFriendLine(const std::string& nick, const std::string& id, bool online) {
    HideAllElements();
    ShowPerson(nick, id, online);
    Show(acceptButton, true);
    Show(declineButton, true);
}

// Leaves personId as it was, as does MakeInfoLine, so the id may belong to a person no longer
// shown.
void FriendLineUnit::MakeWaitLine() {
    HideAllElements();
    if (infoText) infoText->text = "WATING...";
    Show(infoText, true);
    Show(cancelButton, true);
}

void FriendLineUnit::MakeInfoLine(const std::string& info) {
    HideAllElements();
    if (infoText) infoText->text = info;
    Show(infoText, true);
}

// The names are those bound in Awake; an unknown one does nothing. Requests about a person are not
// sent while personId is empty.
void FriendLineUnit::SendFriendRequest(const std::string& typeOfRequest) {
    PlayClient& client = PlayClient::Of(engine());
    if (typeOfRequest == "GameInvitation") {
        if (!personId.empty()) client.Invite(personId, inviteLevel);
        // Shows the waiting state at once, without an answer from the client; the menu's next
        // Refresh redraws the line from what the client then holds.
        MakeWaitLine();
    } else if (typeOfRequest == "AddFriend") {
        if (!personId.empty()) client.FriendStep("friend_request", personId);
    } else if (typeOfRequest == "AcceptFriend") {
        if (!personId.empty()) client.FriendStep("friend_accept", personId);
    } else if (typeOfRequest == "DeclineFriend") {
        if (!personId.empty()) client.FriendStep("friend_decline", personId);
    } else if (typeOfRequest == "Cancel") {
        // Needs no id, since the client itself keeps the invitation it sent.
        client.CancelInvitation();
    }
}

}  // namespace iv
