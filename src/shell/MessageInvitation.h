// MessageInvitation: the two-player invitation dialog. There is no two-player game to start, so
// its buttons answer nothing yet.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class MessageInvitation : public IronvaleOnline {
public:
    ObjectRef messageCaption;  // carries a UIText

    void OnEnable() override;
    void SetMessageCaption(const std::string& nick);
    void Button_Start() {}
    void Button_Cancel() {}

private:
    bool pointedAtCamera = false;
};

}  // namespace iv
