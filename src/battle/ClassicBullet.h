// ClassicBullet: the bullet of every tank: flies straight and, on its first contact, applies
// the effect of what it struck, leaves a small explosion and disappears.
#pragma once

#include <string>

#include "game/IronvaleOnline.h"
#include "platform/audio/AudioClip.h"

namespace iv {

class ClassicBullet : public IronvaleOnline {
public:
    Shooter shooter = Shooter::None;
    int player = 1;             // the firing player's number, for a player's bullet
    float bulletVelocity = 17;  // units per second
    int bulletClass = 1;        // the firing tank's class
    bool firstScriptRun = true;
    Directions shootDirection = Directions::Up;
    std::string bulletExplosion;  // template

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;  // the grass rule
    // Explodes and removes the bullet.
    void DestroyObject();
    void Shot();

private:
    bool FromPlayer() const { return shooter == Shooter::Player; }
    void PlayImpact(const ClipPtr& clip);
    void HitBrick(GameObject& piece);
    void HitTarget(GameObject& target);
};

}  // namespace iv
