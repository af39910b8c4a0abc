#include "battle/ClassicPlayerFire.h"

#include "battle/ClassicBullet.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/InputManager.h"
#include "game/Layers.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv {

void ClassicPlayerFire::Awake() {
    IronvaleOnline::Awake();
    inputManager = InputManager::Of(engine());
    delayBetweenShots = 0.2f;
}

void ClassicPlayerFire::Update() { CalculateFire(); }

int ClassicPlayerFire::BulletsInFlight(const Engine& engine, const std::string& bulletName) {
    // A shot has a body: the few bodies are counted, not the field.
    if (const auto* physics = engine.GetSystem<PhysicsWorld>()) return physics->BodiesNamed(bulletName);
    int count = 0;
    for (const auto& o : engine.Objects())
        if (o && o->name == bulletName && o->activeInHierarchy()) ++count;
    return count;
}

void ClassicPlayerFire::CalculateFire() {
    auto* move = GetComponent<ClassicPlayerMove>();
    const int player = move ? move->player : 1;
    if (!inputManager || !inputManager->Held(player).fire) return;
    // A standing game fires nothing: the shot would hang at the muzzle until the game resumes
    // (and the pad's A that picks CONTINUE is also the fire button).
    if (engine().time().timeScale == 0) return;
    const int limit = Run().Class(player) >= 3 ? 2 : 1;
    if (BulletsInFlight(engine(), "Bullet_" + name()) >= limit) return;
    if (!engine().Find("Gerb")) return;  // no fire once the eagle is gone
    if (move && (move->spawnState || move->stunned)) return;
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
    // A tank's own shots pass it (they leave from inside its outline): in a battle of two the
    // players' shots meet the players' tanks.
    if (auto* collider = shot->GetComponent<Collider2D>())
        if (move) collider->noCollisionGroup = move->player;
    if (auto* physics = engine().GetSystem<PhysicsWorld>()) {
        const int layer = IndexOf(physics->Layers(), Layer::PlayerBullet);
        if (layer >= 0) shot->layer = layer;
    }
    if (auto* bullet = shot->GetComponent<ClassicBullet>()) {
        bullet->shooter = Shooter::Player;
        bullet->player = move ? move->player : 1;
        bullet->bulletClass = Run().Class(bullet->player);
        bullet->bulletVelocity = move ? move->bulletSpeed : ClassicGame::baseBulletSpeed;
    }
}

}  // namespace iv
