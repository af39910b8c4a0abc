// ClassicBonus: a bonus lying on the field. It goes after 30 s of game time; the player's tank
// that drives over it takes its effect and 500 points, and from stage 5 an enemy tank takes it
// too, with the effect turned against the player.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"

namespace iv {

class ClassicBonus : public IronvaleOnline {
public:
    static constexpr double kSecondsOnTheField = 30;
    static constexpr float kUpgradedBulletSpeed = 25.5f;
    static constexpr int kFirstStageForEnemies = 5;
    static constexpr int kPoints = 500;  // a player's pick-up of any kind; the label only shows them

    std::string scoreLabel500;  // template of the label that carries the points

    void Awake() override;  // the creation steps
    void OnTriggerEnter2D(Collider2D& other) override;

    // The kind is the object's name: "Bonus_Star(Clone)" ... "Bonus_Bomb(Clone)".
    void ApplyPlayerEffect(GameObject& player);
    void ApplyEnemyEffect(GameObject& enemy);

    // A tank's class after a Star (one up, at most 5) and after a Gun (three up below 3, else 5).
    static int ClassAfterStar(int tankClass) { return tankClass <= 4 ? tankClass + 1 : tankClass; }
    static int ClassAfterGun(int tankClass) { return tankClass < 3 ? tankClass + 3 : 5; }
    // The animator value every tank keeps in "intTankState"; a bomb spares tanks showing 1.
    static int TankState(const GameObject& tank);

private:
    void ShowLives();
};

}  // namespace iv
