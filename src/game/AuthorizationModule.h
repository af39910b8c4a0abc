// AuthorizationModule: signs the player in with the phone platform's social service for a user id.
#pragma once

#include "game/IronvaleOnline.h"

namespace iv {

class AuthorizationModule : public IronvaleOnline {
public:
    void Awake() override;
    void PlatformAuthorization();

private:
    void OnSignInResult(bool success);
};

}  // namespace iv
