/*
 * Builds the templates of the two players' tanks and of the four bullets they fire, one per
 * direction. A tank is put together from its body, picture and sound first, then its overlays and
 * barrier detectors, and last the move, fire and shield components, which are given those
 * children. Both players use the same builder; player 2 differs in number and in sprites, which
 * are recoloured from player 1's at run time and kept in the sprite library. Animation controllers
 * are shared through SharedAnimations, so a respawned tank reuses them.
 */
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
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleTemplates.h"
#include "scenes/SharedAnimations.h"

namespace iv::scenes {

namespace {
const char* kFacing[] = {"up", "down", "left", "right"};  // in the order of Directions

// "intTankState": 0 the spawn star; 10 x class + 1 ... 4 standing (one frame), + 5 ... 8 moving
// (the treads turn) for the facings up, down, left, right.
std::shared_ptr<const AnimatorController> BuildTankAnimation(const std::string& prefix) {
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "spawn";
    // Starts at 0, so a new tank shows the star until its state is set to something else.
    controller->AddInteger("intTankState", 0);
    controller->AddState(
        "spawn", {"spawn_star_0", "spawn_star_1", "spawn_star_2", "spawn_star_3", "spawn_star_2", "spawn_star_1"}, 12,
        true);
    // Pairs each integer value with a state name; with 4 classes, 4 facings and 2 states each it
    // ends up with 33 entries.
    std::vector<std::pair<int, std::string>> table{{0, "spawn"}};
    for (int c = 1; c <= 4; ++c)
        for (int d = 0; d < 4; ++d) {
            // Must spell the names as MakePlayer2Sprites does: class 3 facing left gives
            // "c3_left_" after the prefix, then the frame number.
            const std::string frame = prefix + "c" + std::to_string(c) + "_" + kFacing[d] + "_";
            const std::string idle = "c" + std::to_string(c) + "_idle_" + kFacing[d];
            const std::string move = "c" + std::to_string(c) + "_move_" + kFacing[d];
            controller->AddState(idle, {frame + "0"}, 1, true);
            controller->AddState(move, {frame + "0", frame + "1"}, 12, true);
            // Class 3 facing left (d = 2) stands at 10 x 3 + 1 + 2 = 33 and moves at 37. The last
            // value of a class ends in 8, so classes never overlap.
            table.push_back({10 * c + 1 + d, idle});
            table.push_back({10 * c + 5 + d, move});
        }
    controller->MapInteger("intTankState", table);
    return controller;
}

// The animations are made once per engine and shared (read only), as the effects' are: the tank
// is born again after every loss.
std::shared_ptr<const AnimatorController> TankAnimation(Engine& engine, int player) {
    // The sprite names are baked into the controller, so each player needs a key of its own; under
    // one key, whichever tank came first would decide the pictures of both. Any number other than
    // 2 gets player 1's.
    if (player == 2)
        return SharedAnimations::Of(engine).Get("Player2Tank", [] { return BuildTankAnimation(kPlayer2Sprites); });
    return SharedAnimations::Of(engine).Get("PlayerTank", [] { return BuildTankAnimation("player_"); });
}

// Player 1's gold body tones (5 1 2 3 4 of the tank sheet) and player 2's violet ones.
const std::vector<std::pair<Rgba, Rgba>>& Player2Swaps() {
    // Made once, on the first call, and handed out by reference. In each pair the colour to
    // replace comes first.
    static const std::vector<std::pair<Rgba, Rgba>> swaps = {
        {Rgba{0x5a, 0x36, 0x06, 0xff}, Rgba{0x3a, 0x10, 0x4c, 0xff}},
        {Rgba{0x9a, 0x62, 0x10, 0xff}, Rgba{0x70, 0x24, 0x8a, 0xff}},
        {Rgba{0xd8, 0x9a, 0x20, 0xff}, Rgba{0xa6, 0x40, 0xc4, 0xff}},
        {Rgba{0xf4, 0xc8, 0x3c, 0xff}, Rgba{0xd4, 0x74, 0xea, 0xff}},
        {Rgba{0xff, 0xf0, 0xa0, 0xff}, Rgba{0xf4, 0xc4, 0xff, 0xff}},
    };
    return swaps;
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
    // The component that gets this object switches it on later: ClassicPlayerMove for the pantone,
    // Shield for the shield.
    o.SetActive(false);
    return o;
}

// A probe, as the enemies' detectors are.
GameObject& Detector(GameObject& tank, const char* name, Vec2 offset, Vec2 size) {
    GameObject& o = tank.engine().CreateObject(name, &tank);
    o.layer = LayerIndex(tank.engine(), "Detector");
    // The offset moves only the collider; the object itself is given no position of its own and
    // stays with the tank.
    o.AddComponent<BoxCollider2D>(size, offset, true).SetProbe(true);
    o.AddComponent<ClassicColisionDetector>();
    return o;
}

void BuildPlayerTank(GameObject& o, int player) {
    Engine& e = o.engine();
    // Before anything refers to player 2's frames. Repeating it on each spawn costs little, as
    // sprites that already exist are skipped.
    if (player == 2) MakePlayer2Sprites(e);
    o.tag = "Player";
    o.layer = LayerIndex(e, "Player");
    o.AddComponent<Rigidbody2D>(BodyType::Dynamic);
    // Its own shots leave from inside its outline; they pass it (ClassicPlayerFire gives them the
    // same group).
    o.AddComponent<BoxCollider2D>(Vec2{kTankSize, kTankSize}).noCollisionGroup = player;
    // The first frame of the "spawn" state, so the picture is right even before the animator has
    // run. Drawing orders rise from here: tank 1, pantone 2, shield 3, bullets 4.
    AddSprite(o, "spawn_star_0", 1);
    o.AddComponent<Animator>().controller = TankAnimation(e, player);
    auto& engineSound = o.AddComponent<AudioSource>();
    engineSound.loop = true;
    engineSound.playOnAwake = true;
    // Without an audio system the source stays on the tank but has no clip.
    if (auto* audio = e.GetSystem<AudioSystem>()) {
        engineSound.clip = audio->Clip("sndTank_Stand");
        engineSound.outputAudioMixerGroup = audio->mixer().FindGroup("Players");
    }

    // Both players use the same keys here, since the overlays look alike on either tank.
    const auto pantoneBlink =
        SharedAnimations::Of(e).Get("PantoneBlink", [] { return Blink("pantone_0", "pantone_1"); });
    const auto shieldBlink = SharedAnimations::Of(e).Get("ShieldBlink", [] { return Blink("shield_0", "shield_1"); });
    GameObject& pantone = Overlay(o, "Pantone", "pantone_0", pantoneBlink, 2);
    GameObject& shieldPicture = Overlay(o, "Shield", "shield_0", shieldBlink, 3);
    // Distance from the tank's centre to a detector's centre. The half depth cancels at the near
    // edge, which lies 0.01 outside the tank's outline, so a detector does not overlap its own
    // tank. With a tank of 2 and a depth of 0.2, say, reach is 1.11 and the near edge is at 1.01.
    const float reach = kTankSize * 0.5f + 0.01f + kDetectorDepth * 0.5f;
    GameObject& up = Detector(o, "BarrierDetectorUp", {0, reach}, {kDetectorWidth, kDetectorDepth});
    GameObject& down = Detector(o, "BarrierDetectorDown", {0, -reach}, {kDetectorWidth, kDetectorDepth});
    // Width and depth trade places for the sides, so that the thin way always points away from the
    // tank.
    GameObject& left = Detector(o, "BarrierDetectorLeft", {-reach, 0}, {kDetectorDepth, kDetectorWidth});
    GameObject& right = Detector(o, "BarrierDetectorRight", {reach, 0}, {kDetectorDepth, kDetectorWidth});

    // Added after the overlays and detectors because it is given references to them.
    auto& move = o.AddComponent<ClassicPlayerMove>();
    move.player = player;
    move.currentDirection = Directions::Up;
    move.pantonedObject = pantone;
    move.bigExplosion = "BigExplosion";
    move.barrierDetectorUp = up;
    move.barrierDetectorDown = down;
    move.barrierDetectorLeft = left;
    move.barrierDetectorRight = right;
    auto& fire = o.AddComponent<ClassicPlayerFire>();
    // The same names under which RegisterPlayerTemplates registers the bullets; the field and the
    // template's direction must agree, or a shot would fly the wrong way for its facing.
    fire.bulletUp = kBulletUp;
    fire.bulletDown = kBulletDown;
    fire.bulletLeft = kBulletLeft;
    fire.bulletRight = kBulletRight;
    o.AddComponent<Shield>().shieldObject = shieldPicture;
}

// Both players share these templates, so nothing here tells whose shot it is; ClassicPlayerFire
// adds that through the collision group.
void BuildBullet(GameObject& o, Directions direction) {
    o.tag = "Bullet";
    o.layer = LayerIndex(o.engine(), "PlayerBullet");
    o.AddComponent<Rigidbody2D>(BodyType::Dynamic).SetBullet(true);
    o.AddComponent<BoxCollider2D>(Vec2{kBulletSize, kBulletSize});
    // Uses the direction as an index into kFacing, so Directions must keep the order up, down,
    // left, right from 0. Changing it would still compile but show the wrong picture.
    AddSprite(o, std::string("bullet_") + kFacing[static_cast<int>(direction)], 4);
    auto& bullet = o.AddComponent<ClassicBullet>();
    bullet.shootDirection = direction;
    bullet.bulletExplosion = "SmallExplosion";
}
}  // namespace

void MakePlayer2Sprites(Engine& engine) {
    auto* render = RenderSystem::Of(engine);
    // With no renderer there is no sprite library to fill.
    if (!render) return;
    SpriteLibrary& sprites = render->sprites();
    // Does nothing if the target exists, which makes repeated calls harmless, and skips a source
    // that is missing without reporting it.
    auto recolour = [&](const std::string& from, const std::string& to) {
        if (sprites.Has(to)) return;
        if (SpritePtr source = sprites.Find(from)) sprites.Add(source->Recoloured(Player2Swaps(), to));
    };
    // 4 classes x 4 facings x 2 frames make 32 sprites, for example "player_c2_up_1" recoloured
    // under player 2's prefix plus "c2_up_1".
    for (int c = 1; c <= 4; ++c)
        for (const char* facing : kFacing)
            for (int f = 0; f < 2; ++f) {
                const std::string rest = "c" + std::to_string(c) + "_" + facing + "_" + std::to_string(f);
                recolour("player_" + rest, kPlayer2Sprites + rest);
            }
    // The HUD's icon and the tank on player 2's life button: their yellow tones (y Y o O of the
    // HUD sheet) in the same violet, so each player's consumables show whose they are.
    const std::vector<std::pair<Rgba, Rgba>> hudSwaps = {{Rgba{0xff, 0xd4, 0x3a, 0xff}, Rgba{0xc8, 0x6c, 0xf0, 0xff}},
                                                         {Rgba{0xff, 0xf4, 0xa8, 0xff}, Rgba{0xf4, 0xc4, 0xff, 0xff}},
                                                         {Rgba{0xd0, 0x84, 0x10, 0xff}, Rgba{0x80, 0x2c, 0x9c, 0xff}},
                                                         {Rgba{0x8a, 0x50, 0x00, 0xff}, Rgba{0x4a, 0x14, 0x62, 0xff}}};
    // Source name first, new name second. The icon has a name of its own; the button pictures take
    // the common player 2 suffix.
    const std::pair<const char*, std::string> hud[] = {
        {"hud_player_icon", "hud_player2_icon"},
        {"button_life", std::string("button_life") + kPlayer2Suffix},
        {"button_life_glow", std::string("button_life_glow") + kPlayer2Suffix},
        {"button_life_ok", std::string("button_life_ok") + kPlayer2Suffix}};
    for (const auto& [from, to] : hud)
        if (!sprites.Has(to))
            if (SpritePtr source = sprites.Find(from)) sprites.Add(source->Recoloured(hudSwaps, to));
}

// The lambdas capture nothing and only fix the player or direction, so two builders serve six
// templates.
void RegisterPlayerTemplates(Engine& engine) {
    engine.RegisterTemplate(kPlayerTankTemplate, [](GameObject& o) { BuildPlayerTank(o, 1); });
    engine.RegisterTemplate(kPlayer2TankTemplate, [](GameObject& o) { BuildPlayerTank(o, 2); });
    engine.RegisterTemplate(kBulletUp, [](GameObject& o) { BuildBullet(o, Directions::Up); });
    engine.RegisterTemplate(kBulletDown, [](GameObject& o) { BuildBullet(o, Directions::Down); });
    engine.RegisterTemplate(kBulletLeft, [](GameObject& o) { BuildBullet(o, Directions::Left); });
    engine.RegisterTemplate(kBulletRight, [](GameObject& o) { BuildBullet(o, Directions::Right); });
}

}  // namespace iv::scenes
