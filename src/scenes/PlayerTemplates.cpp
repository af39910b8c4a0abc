#include "scenes/PlayerTemplates.h"

#include "battle/ClassicBullet.h"
#include "battle/ClassicColisionDetector.h"
#include "battle/ClassicPlayerFire.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"
#include "scenes/SharedAnimations.h"

namespace iv::scenes {

namespace {
const char* kFacing[] = {"up", "down", "left", "right"};  // in the order of Directions

// "intTankState": 0 the spawn star; 10 x class + 1 ... 4 standing (one frame), + 5 ... 8 moving
// (the treads turn) for the facings up, down, left, right.
std::shared_ptr<const AnimatorController> BuildTankAnimation() {
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "spawn";
    controller->AddInteger("intTankState", 0);
    controller->AddState(
        "spawn", {"spawn_star_0", "spawn_star_1", "spawn_star_2", "spawn_star_3", "spawn_star_2", "spawn_star_1"}, 12,
        true);
    std::vector<std::pair<int, std::string>> table{{0, "spawn"}};
    for (int c = 1; c <= 4; ++c)
        for (int d = 0; d < 4; ++d) {
            const std::string frame = "player_c" + std::to_string(c) + "_" + kFacing[d] + "_";
            const std::string idle = "c" + std::to_string(c) + "_idle_" + kFacing[d];
            const std::string move = "c" + std::to_string(c) + "_move_" + kFacing[d];
            controller->AddState(idle, {frame + "0"}, 1, true);
            controller->AddState(move, {frame + "0", frame + "1"}, 12, true);
            table.push_back({10 * c + 1 + d, idle});
            table.push_back({10 * c + 5 + d, move});
        }
    controller->MapInteger("intTankState", table);
    return controller;
}

// The animations are made once per engine and shared (read only), as the effects' are: the tank
// is born again after every loss.
std::shared_ptr<const AnimatorController> TankAnimation(Engine& engine) {
    return SharedAnimations::Of(engine).Get("PlayerTank", BuildTankAnimation);
}

std::shared_ptr<const AnimatorController> Blink(const char* frame0, const char* frame1) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("blink", {frame0, frame1}, 10, true);
    return controller;
}

// A blinking picture over the tank, hidden until its component switches it on.
GameObject& Overlay(GameObject& tank, const char* name, const char* frame0,
                    const std::shared_ptr<const AnimatorController>& blink, int order) {
    GameObject& o = tank.engine().CreateObject(name, &tank);
    AddSprite(o, frame0, order);
    o.AddComponent<Animator>().controller = blink;
    o.SetActive(false);
    return o;
}

GameObject& Detector(GameObject& tank, const char* name, Vec2 offset, Vec2 size) {
    GameObject& o = tank.engine().CreateObject(name, &tank);
    o.layer = LayerIndex(tank.engine(), "Detector");
    o.AddComponent<BoxCollider2D>(size, offset, true);
    o.AddComponent<ClassicColisionDetector>();
    return o;
}

void BuildPlayerTank(GameObject& o) {
    Engine& e = o.engine();
    o.tag = "Player";
    o.layer = LayerIndex(e, "Player");
    o.AddComponent<Rigidbody2D>(BodyType::Dynamic);
    o.AddComponent<BoxCollider2D>(Vec2{kTankSize, kTankSize});
    AddSprite(o, "spawn_star_0", 1);
    o.AddComponent<Animator>().controller = TankAnimation(e);
    auto& engineSound = o.AddComponent<AudioSource>();
    engineSound.loop = true;
    engineSound.playOnAwake = true;
    if (auto* audio = e.GetSystem<AudioSystem>()) {
        engineSound.clip = audio->Clip("sndTank_Stand");
        engineSound.outputAudioMixerGroup = audio->mixer().FindGroup("Players");
    }

    const auto pantoneBlink =
        SharedAnimations::Of(e).Get("PantoneBlink", [] { return Blink("pantone_0", "pantone_1"); });
    const auto shieldBlink = SharedAnimations::Of(e).Get("ShieldBlink", [] { return Blink("shield_0", "shield_1"); });
    GameObject& pantone = Overlay(o, "Pantone", "pantone_0", pantoneBlink, 2);
    GameObject& shieldPicture = Overlay(o, "Shield", "shield_0", shieldBlink, 3);
    const float reach = kTankSize * 0.5f + 0.01f + kDetectorDepth * 0.5f;
    GameObject& up = Detector(o, "BarrierDetectorUp", {0, reach}, {kDetectorWidth, kDetectorDepth});
    GameObject& down = Detector(o, "BarrierDetectorDown", {0, -reach}, {kDetectorWidth, kDetectorDepth});
    GameObject& left = Detector(o, "BarrierDetectorLeft", {-reach, 0}, {kDetectorDepth, kDetectorWidth});
    GameObject& right = Detector(o, "BarrierDetectorRight", {reach, 0}, {kDetectorDepth, kDetectorWidth});

    auto& move = o.AddComponent<ClassicPlayerMove>();
    move.currentDirection = Directions::Up;
    move.pantonedObject = pantone;
    move.bigExplosion = "BigExplosion";
    move.barrierDetectorUp = up;
    move.barrierDetectorDown = down;
    move.barrierDetectorLeft = left;
    move.barrierDetectorRight = right;
    auto& fire = o.AddComponent<ClassicPlayerFire>();
    fire.bulletUp = kBulletUp;
    fire.bulletDown = kBulletDown;
    fire.bulletLeft = kBulletLeft;
    fire.bulletRight = kBulletRight;
    o.AddComponent<Shield>().shieldObject = shieldPicture;
}

void BuildBullet(GameObject& o, Directions direction) {
    o.tag = "Bullet";
    o.layer = LayerIndex(o.engine(), "PlayerBullet");
    o.AddComponent<Rigidbody2D>(BodyType::Dynamic).SetBullet(true);
    o.AddComponent<BoxCollider2D>(Vec2{kBulletSize, kBulletSize});
    AddSprite(o, std::string("bullet_") + kFacing[static_cast<int>(direction)], 4);
    auto& bullet = o.AddComponent<ClassicBullet>();
    bullet.shootDirection = direction;
    bullet.bulletExplosion = "SmallExplosion";
}
}  // namespace

void RegisterPlayerTemplates(Engine& engine) {
    engine.RegisterTemplate(kPlayerTankTemplate, BuildPlayerTank);
    engine.RegisterTemplate(kBulletUp, [](GameObject& o) { BuildBullet(o, Directions::Up); });
    engine.RegisterTemplate(kBulletDown, [](GameObject& o) { BuildBullet(o, Directions::Down); });
    engine.RegisterTemplate(kBulletLeft, [](GameObject& o) { BuildBullet(o, Directions::Left); });
    engine.RegisterTemplate(kBulletRight, [](GameObject& o) { BuildBullet(o, Directions::Right); });
}

}  // namespace iv::scenes
