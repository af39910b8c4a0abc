// _Authorization: signs the player in with the phone platform's social service for a user id.
#pragma once

#include "battle/IronvaleOnline.h"

namespace iv {

class _Authorization : public IronvaleOnline {
public:
    void PlatformAuthorization();

private:
    void OnSignInResult(bool success);
};

}  // namespace iv
