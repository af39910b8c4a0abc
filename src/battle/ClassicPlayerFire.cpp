#include "battle/ClassicPlayerFire.h"

#include "battle/ClassicBullet.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/InputManager.h"
#include "game/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv {

void ClassicPlayerFire::Awake() {
    IronvaleOnline::Awake();
    inputManager = InputManager::Of(engine());
    delayBetweenShots = 0.2f;
}

void ClassicPlayerFire::Update() { CalculateFire(); }

int ClassicPlayerFire::BulletsInFlight(const Engine& engine, const std::string& bulletName) {
    int count = 0;
    for (const auto& o : engine.Objects())
        if (o && o->name == bulletName && o->activeInHierarchy()) ++count;
    return count;
}

void ClassicPlayerFire::CalculateFire() {
    if (!inputManager || !inputManager->fireKey) return;
    // A standing game fires nothing: the shot would hang at the muzzle until the game resumes
    // (and the pad's A that picks CONTINUE is also the fire button).
    if (engine().time().timeScale == 0) return;
    const int limit = Run().playerClass >= 3 ? 2 : 1;
    if (BulletsInFlight(engine(), "Bullet_" + name()) >= limit) return;
    if (!engine().Find("Gerb")) return;  // no fire once the eagle is gone
    if (auto* move = GetComponent<ClassicPlayerMove>(); move && move->spawnState) return;
    const double now = engine().time().realtimeSinceStartup;
    if (!(now - timeLastShot > delayBetweenShots)) return;
    Fire();
    timeLastShot = now;
}

void ClassicPlayerFire::Fire() {
    auto* move = GetComponent<ClassicPlayerMove>();
    const Directions facing = move ? move->currentDirection : Directions::Up;
    const std::string* chosen = &bulletUp;
    Vec3 offset{0, 1, 0};
    switch (facing) {
        case Directions::Up: break;
        case Directions::Down:
            chosen = &bulletDown;
            offset = {0, -1, 0};
            break;
        case Directions::Left:
            chosen = &bulletLeft;
            offset = {-1, 0, 0};
            break;
        case Directions::Right:
            chosen = &bulletRight;
            offset = {1, 0, 0};
            break;
    }
    Vec3 at = Position() + offset;
    at.z = 0;
    GameObject* shot = engine().Instantiate(*chosen, at);
    if (!shot) return;
    shot->name = "Bullet_" + name();
    if (auto* physics = engine().GetSystem<PhysicsWorld>()) {
        const int layer = IndexOf(physics->Layers(), Layer::PlayerBullet);
        if (layer >= 0) shot->layer = layer;
    }
    if (auto* bullet = shot->GetComponent<ClassicBullet>()) {
        bullet->shooter = Shooter::Player;
        bullet->bulletClass = Run().playerClass;
        bullet->bulletVelocity = move ? move->bulletSpeed : ClassicGame::baseBulletSpeed;
    }
}

}  // namespace iv
