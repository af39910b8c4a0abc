// MessageBox: a modal message of the game, made from the "MessageBox" template by ShowMessage.
// It shows the page of its type (plain text, game complete, update notice, two-player
// invitation) and goes when one of its buttons is pressed.
#pragma once

#include <string>

#include "game/IMessageBox.h"
#include "game/IronvaleOnline.h"
#include "game/Message.h"

namespace iv {

class MessageBox : public IronvaleOnline, public IMessageBox {
public:
    // Template data; every page starts hidden.
    ObjectRef standartText;  // carries a UIText
    ObjectRef standartContainer;
    ObjectRef classicGameCompleteContainer;
    ObjectRef updateContainer;
    ObjectRef invitationContainer;
    ObjectRef invitationText;  // carries a UIText

    // The last request record a two-player button prepared (there is no transport).
    Message lastPreparedMessage;
    // The play server's invitation an Invitation2Players box answers ("" for none).
    std::string invitation;

    void OnEnable() override;
    void SetType(MessageTypes type, const std::string& message) override;
    // Bound to every button of the box with the button's name.
    void Button_Push(const std::string& button);

    // Opens the game's page in the app store, a setting of the installation; false when none is
    // set or it cannot be opened.
    static bool OpenStorePage(Engine& engine);
    // Selects the first button under the page, so keys and pad work on it at once.
    static void SelectFirstButton(Engine& engine, GameObject& page);

private:
    void PlayButtonSound();
    bool pointedAtCamera = false;
};

}  // namespace iv
