// MessageBox: a modal message of the game (standard, game complete, update, invitation).
#pragma once

#include <string>

#include "battle/IronvaleOnline.h"

namespace iv {

class MessageBox : public IronvaleOnline {
public:
    MessageTypes type = MessageTypes::Standart;
    std::string text;

    void SetType(MessageTypes messageType, const std::string& messageText) {
        type = messageType;
        text = messageText;
    }
};

}  // namespace iv
