/*
 * Copies the player's x and y every Update at a fixed z of -1, and stays put while there is no
 * player.
 */
#include "battle/CameraControl.h"

namespace iv {

void CameraControl::Awake() { player = engine().FindWithTag("Player"); }

void CameraControl::Update() {
    if (!player) return;
    Vec3 p = player->Position();
    SetPosition({p.x, p.y, -1});
}

}  // namespace iv
