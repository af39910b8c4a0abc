/*
 * Removes the tile when a ClassicBullet of exactly class 5 enters its trigger; other objects and
 * weaker bullets leave it standing.
 */
#include "battle/ClassiGrassController.h"

#include "battle/ClassicBullet.h"
#include "platform/physics/Collider2D.h"

namespace iv {

void ClassiGrassController::OnTriggerEnter2D(Collider2D& other) {
    auto* bullet = other.gameObject().GetComponent<ClassicBullet>();
    if (bullet && bullet->bulletClass == 5) engine().Destroy(gameObject());
}

}  // namespace iv
