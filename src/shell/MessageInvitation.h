// MessageInvitation: the two-player invitation dialog. There is no two-player game to start, so
// either button only closes it.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class MessageInvitation : public IronvaleOnline {
public:
    ObjectRef messageCaption;  // carries a UIText

    void OnEnable() override;
    void SetMessageCaption(const std::string& nick);
    void Button_Start() { Dismiss(); }
    void Button_Cancel() { Dismiss(); }

private:
    void Dismiss();
    bool pointedAtCamera = false;
};

}  // namespace iv
