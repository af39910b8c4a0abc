// IMessageBox: what ShowMessage needs of the box it creates, so the floor can open a box whose
// pages and buttons live with the application shell.
#pragma once

#include <string>

#include "game/GameTypes.h"

namespace iv {

class IMessageBox {
public:
    // Called once, right after the box was created from its template.
    virtual void SetType(MessageTypes type, const std::string& message) = 0;

protected:
    ~IMessageBox() = default;
};

}  // namespace iv
