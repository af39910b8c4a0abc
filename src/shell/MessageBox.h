// MessageBox: a modal message of the game (standard, game complete, update, invitation).
#pragma once

#include <string>

#include "game/IMessageBox.h"
#include "game/IronvaleOnline.h"

namespace iv {

class MessageBox : public IronvaleOnline, public IMessageBox {
public:
    MessageTypes type = MessageTypes::Standart;
    std::string text;

    void SetType(MessageTypes messageType, const std::string& messageText) override {
        type = messageType;
        text = messageText;
    }
};

}  // namespace iv
