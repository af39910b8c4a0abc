/*
 * Registers the templates for the enemy tank, its four bullets and the score labels.
 * BuildEnemyTank puts together the body, the picture, the hidden overlays, four barrier detectors
 * and the control components, which refer to bullets and labels by template name. The tank's look
 * is driven by one number, intTankState: BuildEnemyTankAnimation makes a state for each
 * combination of type, health, blinking, movement and direction and maps its number to it. Whoever
 * sets that number must use the same sum.
 */
#include "scenes/EnemyTemplates.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ClassicBullet.h"
#include "battle/ClassicColisionDetector.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCController.h"
#include "enemies/ClassicNPCFire.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "progression/ClassicScoreLabelController.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"
#include "scenes/SharedAnimations.h"

namespace iv::scenes {

namespace {
// Indexed by the bullet's direction and by d in the tank's state numbers, so a change of order
// would turn both pictures.
const char* const kDirectionNames[] = {"up", "down", "left", "right"};  // in Directions order

// One state of a tank picture: the tread frames while moving, the first frame while idle, and
// for a bonus carrier the same frames alternating with the red family twice a second.
AnimatorState TankState(const std::string& stateName, const std::string& family, const std::string& red,
                        const std::string& dir, bool moving, bool blinking) {
    const std::string f0 = family + "_" + dir + "_0", f1 = family + "_" + dir + "_1";
    const std::string r0 = red + "_" + dir + "_0", r1 = red + "_" + dir + "_1";
    if (!blinking)
        return moving ? AnimatorState{stateName, {f0, f1}, 10, true} : AnimatorState{stateName, {f0}, 1, true};
    // Two frames at 4 a second take half a second, as do the eight frames at 16 a second below. A
    // carrier therefore blinks at the same pace standing or driving, a quarter second in each
    // colour.
    if (!moving) return AnimatorState{stateName, {f0, r0}, 4, true};
    return AnimatorState{stateName, {f0, f1, f0, f1, r0, r1, r0, r1}, 16, true};
}

// Builds the spawn state and 112 tank states: seven looks (three plain types and four healths of
// type 4), each with and without blinking, in four directions, idle and moving.
std::shared_ptr<AnimatorController> BuildEnemyTankAnimation() {
    auto c = std::make_shared<AnimatorController>();
    c->AddInteger("intTankState", 0);
    // Spawn is both the default state and the one mapped to 0, the parameter's first value, so a
    // new tank shows the star until another number is set.
    c->defaultState = "spawn";
    c->AddState("spawn",
                {"spawn_star_0", "spawn_star_1", "spawn_star_2", "spawn_star_3", "spawn_star_2", "spawn_star_1"}, 15,
                true);
    std::vector<std::pair<int, std::string>> table = {{0, "spawn"}};
    for (int type = 1; type <= 4; ++type) {
        const int healths = type == 4 ? 4 : 1;
        for (int h = 1; h <= healths; ++h) {
            const std::string family = type == 4 ? "enemy_t4_h" + std::to_string(h) : "enemy_t" + std::to_string(type);
            // The red family has no health part. A blinking type 4 tank with health 3 alternates
            // between enemy_t4_h3 and enemy_t4_red, so its health shows only in the ordinary half.
            const std::string red = "enemy_t" + std::to_string(type) + "_red";
            const int armour = type == 4 ? 1000 * h : 0;
            for (int blink : {0, 100})
                for (int d = 0; d < 4; ++d)
                    for (bool moving : {false, true}) {
                        // Idle directions take the last digits 1 to 4 and moving ones 5 to 8, so
                        // no two sums meet. Type 1, idle, up gives 10 + 1 + 0 = 11; type 4 with
                        // health 3, blinking, moving left gives 3000 + 100 + 40 + 5 + 2 = 3147.
                        const int value = armour + blink + 10 * type + (moving ? 5 : 1) + d;
                        const std::string name = "s" + std::to_string(value);
                        c->AddState(TankState(name, family, red, kDirectionNames[d], moving, blink != 0));
                        table.emplace_back(value, name);
                    }
        }
    }
    c->MapInteger("intTankState", table);
    return c;
}

GameObject& Child(GameObject& root, const std::string& name, Vec2 at) {
    GameObject& o = root.engine().CreateObject(name, &root);
    o.SetLocalPosition({at.x, at.y, 0});
    return o;
}

// A looping two-frame picture on a child that starts hidden.
GameObject& Overlay(GameObject& root, const std::string& name, const std::string& sprite) {
    GameObject& o = Child(root, name, {0, 0});
    AddSprite(o, sprite + "_0", 2);
    // Made once for each picture and shared, as the tank's own animation is.
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> made;
    // A new key yields an empty pointer, which is the sign to build. The name is a reference into
    // the map, so assigning to it below also stores the controller for later tanks.
    auto& controller = made[sprite];
    if (!controller) {
        auto play = std::make_shared<AnimatorController>();
        play->AddState("play", {sprite + "_0", sprite + "_1"}, 10, true);
        controller = play;
    }
    o.AddComponent<Animator>().controller = controller;
    o.SetActive(false);
    return o;
}

// A thin sensor just outside one side of the tank, narrower than the tank so that a wall beside
// a whole-unit lane does not count. A probe: in a field of bricks a sensor fixture would keep a
// Box2D contact with every piece near it.
ObjectRef DetectorChild(GameObject& root, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = Child(root, name, at);
    o.layer = LayerIndex(root.engine(), "Detector");
    o.AddComponent<BoxCollider2D>(size, Vec2{0, 0}, true).SetProbe(true);
    o.AddComponent<ClassicColisionDetector>();
    return ObjectRef(o);
}

void BuildEnemyTank(GameObject& root) {
    Engine& e = root.engine();
    root.tag = "NPC";
    // Not "NPC" yet: the tank joins that layer once its spawn place is clear.
    root.layer = LayerIndex(e, "NPCSpawn");
    root.AddComponent<Rigidbody2D>(BodyType::Dynamic);
    // Slightly under two units, which leaves 0.05 free on each side in a lane two units wide.
    root.AddComponent<BoxCollider2D>(Vec2{1.9f, 1.9f});
    AddSprite(root, "spawn_star_0", 0);
    root.AddComponent<Animator>().controller = EnemyTankAnimation(root.engine());

    auto& npc = root.AddComponent<ClassicNPCController>();
    npc.pantonedObject = ObjectRef(Overlay(root, "Pantone", "pantone"));
    // The tank's side is 0.95 from its centre. A detector centred at 1.02 and 0.1 thick spans 0.97
    // to 1.07, so it clears the tank's own box and still reaches a wall that starts at 1.0. Its
    // length of 1.8 ends at 0.9, short of walls beside the lane.
    constexpr float kReach = 1.02f, kLong = 1.8f, kThin = 0.1f;
    npc.barrierDetectorUp = DetectorChild(root, "DetectorUp", {0, kReach}, {kLong, kThin});
    npc.barrierDetectorDown = DetectorChild(root, "DetectorDown", {0, -kReach}, {kLong, kThin});
    npc.barrierDetectorLeft = DetectorChild(root, "DetectorLeft", {-kReach, 0}, {kThin, kLong});
    npc.barrierDetectorRight = DetectorChild(root, "DetectorRight", {kReach, 0}, {kThin, kLong});
    npc.bigExplosion = "BigExplosion";
    // These must match the ScoreLabel templates registered at the end.
    npc.scoreLabel100 = "ScoreLabel100";
    npc.scoreLabel200 = "ScoreLabel200";
    npc.scoreLabel300 = "ScoreLabel300";
    npc.scoreLabel400 = "ScoreLabel400";

    auto& fire = root.AddComponent<ClassicNPCFire>();
    fire.bulletUp = "NPCBulletUp";
    fire.bulletDown = "NPCBulletDown";
    fire.bulletLeft = "NPCBulletLeft";
    fire.bulletRight = "NPCBulletRight";

    root.AddComponent<Shield>().shieldObject = ObjectRef(Overlay(root, "Shield", "shield"));
}

void BuildEnemyBullet(GameObject& root, Directions direction) {
    Engine& e = root.engine();
    root.tag = "Bullet";
    root.layer = LayerIndex(e, "NPCBullet");
    // Box2D's bullet flag also sweeps the body against other dynamic bodies, so this small box
    // does not jump through one between two steps.
    root.AddComponent<Rigidbody2D>(BodyType::Dynamic).SetBullet(true);
    root.AddComponent<BoxCollider2D>(Vec2{0.25f, 0.25f});
    AddSprite(root, std::string("bullet_") + kDirectionNames[static_cast<int>(direction)], 3);
    auto& bullet = root.AddComponent<ClassicBullet>();
    bullet.shootDirection = direction;
    bullet.bulletExplosion = "SmallExplosion";
}
}  // namespace

// The result is const because tanks share it: a change made for one would show on all.
std::shared_ptr<const AnimatorController> EnemyTankAnimation(Engine& engine) {
    return SharedAnimations::Of(engine).Get("EnemyTank", BuildEnemyTankAnimation);
}

void RegisterEnemyTemplates(Engine& engine) {
    engine.RegisterTemplate(kEnemyTankTemplate, BuildEnemyTank);
    // These four names are the ones BuildEnemyTank gives to ClassicNPCFire; rename them in both
    // places.
    engine.RegisterTemplate("NPCBulletUp", [](GameObject& o) { BuildEnemyBullet(o, Directions::Up); });
    engine.RegisterTemplate("NPCBulletDown", [](GameObject& o) { BuildEnemyBullet(o, Directions::Down); });
    engine.RegisterTemplate("NPCBulletLeft", [](GameObject& o) { BuildEnemyBullet(o, Directions::Left); });
    engine.RegisterTemplate("NPCBulletRight", [](GameObject& o) { BuildEnemyBullet(o, Directions::Right); });
    // The tank uses the labels from 100 to 400; 500 is the one the field bonuses name in
    // BonusTemplates.cpp.
    for (int points : {100, 200, 300, 400, 500})
        engine.RegisterTemplate("ScoreLabel" + std::to_string(points), [points](GameObject& o) {
            AddSprite(o, "score_" + std::to_string(points), 20);
            o.AddComponent<ClassicScoreLabelController>().playerScore = points;
        });
}

}  // namespace iv::scenes
