// The battle test world: the systems the game installs, with fakes for the platform.
#include "battle/BattleWorld.h"

#include "app/AudioSetup.h"
#include "battle/ClassicBullet.h"
#include "battle/ClassicGame.h"
#include "battle/ClassicPlayerMove.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCController.h"
#include "enemies/ClassicNPCSpawn.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StoreSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/BattleLayers.h"
#include "scenes/Scenes.h"
#include "scenes/StartupScene.h"

namespace iv::test {

namespace {
// The art without the cost of drawing every frame.
class DrawOnRequest : public RenderSystem {
public:
    using RenderSystem::RenderSystem;
    // The empty override turns the engine's virtual Render call into nothing, while DrawNow
    // reaches the real drawing through the qualified base name.
    void Render() override {}
    void DrawNow() { RenderSystem::Render(); }
};

// Layers are looked up by name in the physics system, so this works only after PhysicsWorld has
// been added.
int LayerOf(Engine& e, const char* name) { return e.GetSystem<PhysicsWorld>()->Layers().NameToLayer(name); }
}  // namespace

BattleWorld::BattleWorld(BattleOptions options) {
    // The engine keeps a pointer to the member clock. The clock is declared before the engine and
    // so outlives it.
    world = std::make_unique<Engine>(EngineConfig{&clock, 1});
    Engine& e = *world;
    fakes = FakeServices::Install(e);
    // The settings go into the store before the startup scene loads, because the profile reads
    // them at start. Written later they would miss that read.
    auto& store = e.AddSystem(std::make_unique<StoreSystem>(dir.File("ironvale.db"))).Store();
    store.SetInt("JoystickType", options.joystickType);
    store.SetFloat("JoystickSize", options.joystickSize);
    store.SetInt("JoystickAppearance", options.joystickAppearance);
    if (!options.nick.empty()) store.SetString("Nick", options.nick);
    e.AddSystem(std::make_unique<TweenSystem>(e.time()));
    app::InstallAudio(e);
    // Both branches hand the system over as a RenderSystem pointer, so Draw can look it up under
    // that one type and cast down.
    if (options.render)
        e.AddSystem(std::make_unique<RenderSystem>(e));
    else
        e.AddSystem(std::unique_ptr<RenderSystem>(std::make_unique<DrawOnRequest>(e)));
    e.AddSystem(std::make_unique<EventSystem>(e));
    e.AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
    scenes::RegisterAll(e, scenes::StartRequest{"", options.level, options.players});
    // The controller is switched off as soon as it is added, so a placed tank does not drive away
    // while a test aims at it.
    e.RegisterTemplate("TestNPC", [](GameObject& o) {
        o.tag = "NPC";
        o.layer = LayerOf(o.engine(), "NPC");
        o.AddComponent<Rigidbody2D>(BodyType::Dynamic);
        o.AddComponent<BoxCollider2D>(Vec2{1.9f, 1.9f});
        o.AddComponent<Shield>();
        o.AddComponent<ClassicNPCController>().SetEnabled(false);
    });
    // The startup scene leads on to the battle by itself within a few frames, so the wait allows
    // 10.
    e.LoadSceneNow(scenes::kStartupScene);
    FramesUntil([&] { return e.ActiveScene() == "3_Game"; }, 10);
    if (!options.enemies)
        if (GameObject* manager = e.Find("GameManager"))
            if (auto* spawner = manager->GetComponent<ClassicNPCSpawn>()) e.Destroy(*spawner);
}

// Members die in reverse order of declaration, which would take the fakes before the engine.
// Resetting the engine first lets it shut down while the fakes, the store's folder and the clock
// still exist.
BattleWorld::~BattleWorld() { world.reset(); }

// BeginFrame comes last on purpose: it drops the input edges this frame has already seen. Before
// the world's frame it would wipe presses that a test had just written.
void BattleWorld::Frame() {
    clock.Advance(1.0 / 60.0);
    world->Frame();
    world->input().BeginFrame();
}

// Time is rounded to the nearest whole frame: 0.5 s gives 30 frames, and 0.3 s gives 18.
void BattleWorld::Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) Frame();
}

void BattleWorld::Down(int id, Vec2 screen) {
    world->input().PointerDown(id, screen.x, screen.y);
    Frame();
}

void BattleWorld::Move(int id, Vec2 screen) {
    world->input().PointerMove(id, screen.x, screen.y);
    Frame();
}

void BattleWorld::Up(int id, Vec2 screen) {
    world->input().PointerUp(id, screen.x, screen.y);
    Frame();
}

// No frame follows the release, so the game sees the key go up in the next frame that the test
// runs.
void BattleWorld::Hold(Key key, double seconds) {
    world->input().PressKey(key);
    Seconds(seconds);
    world->input().ReleaseKey(key);
}

void BattleWorld::Draw() {
    auto* render = world->GetSystem<RenderSystem>();
    if (auto* onRequest = dynamic_cast<DrawOnRequest*>(render))
        onRequest->DrawNow();
    else
        render->Render();
}

GameObject* BattleWorld::Player() { return world->FindWithTag("Player"); }

ClassicPlayerMove* BattleWorld::PlayerMove() {
    GameObject* p = Player();
    return p ? p->GetComponent<ClassicPlayerMove>() : nullptr;
}

// Two waits are needed because a new tank also has spawnState false before its first frame, so the
// second wait alone could end too early. Called for a tank already past its spawn second, the
// first wait runs through its 180 frames before the second begins.
ClassicPlayerMove& BattleWorld::WaitForActivePlayer(bool shieldOff) {
    // A new tank's spawn second begins at its first frame.
    FramesUntil([&] { return PlayerMove() && PlayerMove()->spawnState; }, 60 * 3);
    FramesUntil(
        [&] {
            ClassicPlayerMove* m = PlayerMove();
            if (!m || m->spawnState) return false;
            return !shieldOff || !m->GetComponent<Shield>()->shieldEnable;
        },
        60 * 8);
    return *PlayerMove();
}

// The immediate destroy takes the tiles away before this returns, so tiles placed next do not
// share a cell with old ones.
void BattleWorld::ClearMap() {
    if (GameObject* map = world->Find("Map")) world->DestroyImmediate(*map);
}

GameObject& BattleWorld::Place(const std::string& templateName, Vec2 at) {
    return *world->Instantiate(templateName, Vec3{at.x, at.y, 0});
}

// The type must be a code that TypeOfCode knows, since its result is dereferenced unchecked.
GameObject& BattleWorld::PlaceEnemy(Vec2 at, int health, const std::string& type) {
    GameObject& o = Place("TestNPC", at);
    auto* npc = o.GetComponent<ClassicNPCController>();
    npc->health = health;
    npc->typeNPC = *TypeOfCode(type);
    // On the field as the spawner would count it, so its going keeps the count at 0 or more.
    battle().nowNPCOnTheMap += 1;
    return o;
}

// Any shooter other than "Player" counts as an enemy. The layer and the shooter field are set
// together, so collision filtering and hit rules agree on the side. The flight direction comes
// from the template.
GameObject& BattleWorld::Shoot(const std::string& templateName, Vec2 at, const std::string& shooter, int bulletClass) {
    GameObject& o = Place(templateName, at);
    o.layer = LayerOf(*world, shooter == "Player" ? "PlayerBullet" : "NPCBullet");
    auto* bullet = o.GetComponent<ClassicBullet>();
    bullet->shooter = shooter == "Player" ? Shooter::Player : Shooter::NPC;
    bullet->bulletClass = bulletClass;
    bullet->bulletVelocity = 17;
    if (shooter == "Player") o.name = "Bullet_Player1";
    return o;
}

}  // namespace iv::test
