/*
 * Rolls for a shot on every running frame once the tank's spawn phase is over, and places the
 * bullet one unit ahead of the tank. A class-1 tank must first find none of its own bullets on the
 * field; they are recognised by a name derived from the tank's name. The last bullet fired and the
 * last fruitless search are both remembered, so most of that check is done without searching.
 */
#include "enemies/ClassicNPCFire.h"

#include "battle/ClassicBullet.h"
#include "enemies/ClassicNPCController.h"
#include "game/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv {

std::string ClassicNPCFire::BulletNameFor(const std::string& tankName) {
    std::string name = tankName;
    const std::string from = "NPC_";
    // Replaces each "NPC_", so "NPC_3" becomes "Bullet_3". The search resumes 7 characters on, the
    // length of "Bullet_", and so starts behind the text just put in.
    for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + 7))
        name.replace(at, from.size(), "Bullet_");
    return name;
}

void ClassicNPCFire::Awake() { delayBetweenShots = 0.2f; }

const std::string& ClassicNPCFire::BulletName() {
    if (bulletName.empty() || bulletNameOf != name()) {
        bulletNameOf = name();
        bulletName = BulletNameFor(name());
    }
    return bulletName;
}

void ClassicNPCFire::Update() {
    // The shot clock runs in real time; while the game stands, shots would pile up at the muzzle.
    if (engine().time().timeScale == 0) return;
    auto* tank = GetComponent<ClassicNPCController>();
    if (tank && !tank->spawnAnimationEnabled) CalculateFire();
}

void ClassicNPCFire::CalculateFire() {
    auto* tank = GetComponent<ClassicNPCController>();
    // Classes from 2 up skip this check and are held back by the delay alone. A waiting tank
    // returns before the draw and takes no number from the engine's random sequence.
    if (tank->classNPC < 2 && BulletOut()) return;
    const int r = engine().random().draw(1, 31);
    const double now = engine().time().realtimeSinceStartup;
    // A 1 drawn before the delay has passed is lost, not kept for a later frame.
    if (r == 1 && now - timeLastShot > delayBetweenShots) {
        Fire();
        timeLastShot = now;
    }
}

bool ClassicNPCFire::BulletOut() {
    const std::string& bullet = BulletName();
    if (const GameObject* shot = lastShot.Get(); shot && shot->name == bullet && shot->activeInHierarchy()) return true;
    // Only a miss is remembered, and it holds until the layout epoch changes.
    if (noneOutAt == engine().LayoutEpoch()) return false;
    // A shot has a body: the few bodies are searched, not the field.
    const auto* physics = engine().GetSystem<PhysicsWorld>();
    if (physics ? physics->BodyNamed(bullet) != nullptr : engine().Find(bullet) != nullptr) return true;
    noneOutAt = engine().LayoutEpoch();
    return false;
}

void ClassicNPCFire::Fire() {
    auto* tank = GetComponent<ClassicNPCController>();
    const std::string* bullet = &bulletUp;
    Vec2 offset{0, 1};
    switch (tank->currentDirection) {
        case Directions::Up: break;
        case Directions::Down: bullet = &bulletDown, offset = {0, -1}; break;
        case Directions::Left: bullet = &bulletLeft, offset = {-1, 0}; break;
        case Directions::Right: bullet = &bulletRight, offset = {1, 0}; break;
    }
    // A tank at (5, 3) facing left puts its bullet at (4, 3).
    const Vec3 p = Position();
    GameObject* shot = engine().Instantiate(*bullet, {p.x + offset.x, p.y + offset.y, 0});
    if (!shot) return;
    // BulletOut compares names, so the bullet must carry the tank's own bullet name, not its
    // template's.
    shot->name = BulletName();
    lastShot = ObjectRef(shot);
    if (auto* physics = engine().GetSystem<PhysicsWorld>()) {
        const int layer = IndexOf(physics->Layers(), Layer::NPCBullet);
        // A negative index means the project has no such layer; the bullet then keeps the layer of
        // its template.
        if (layer >= 0) shot->layer = layer;
    }
    if (auto* b = shot->GetComponent<ClassicBullet>()) {
        b->shooter = Shooter::NPC;
        b->bulletClass = tank->classNPC;
        b->bulletVelocity = tank->bulletSpeed;
    }
}

}  // namespace iv
