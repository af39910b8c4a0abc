// MessageBoxUpdate: the update dialog. OK opens the game's store page and keeps the dialog (the
// player may come back to it); Cancel closes it.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class MessageBoxUpdate : public IronvaleOnline {
public:
    void OnEnable() override;
    void Button_Ok();
    void Button_Cancel();

private:
    bool pointedAtCamera = false;
};

}  // namespace iv
