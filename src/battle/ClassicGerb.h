// ClassicGerb: the eagle base; any bullet that touches it ends the battle.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicGerb : public IronvaleOnline {
public:
    ObjectRef bonusPanel;
    std::string bigExplosion;  // template
    std::string brokenFlag;    // template

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void LoadScoreScene();
};

}  // namespace iv
