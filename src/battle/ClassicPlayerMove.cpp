/*
 * Steers one player's tank: each frame Update reads the held inputs, gives the body its velocity,
 * and picks the engine sound, facing and animator value. Before each physics step FixedUpdate
 * trims that velocity so the centre stays within the field. Timers bound by name in Awake end the
 * spawn second, the stun and the timer bonus, and look for ice ten times a second. While one of
 * these states holds, Update leaves the body alone. Bullet hits arrive through OnBulletHit, which
 * stuns, strips protection or destroys the tank. Class, pantone and lives sit in Run() and outlast
 * it.
 */
#include "battle/ClassicPlayerMove.h"

#include <algorithm>
#include <cmath>

#include "battle/ClassicColisionDetector.h"
#include "battle/ClassicGame.h"
#include "battle/FieldBounds.h"
#include "battle/InputManager.h"
#include "battle/Shield.h"
#include "game/AudioModule.h"
#include "game/BattleEvents.h"
#include "game/Layers.h"
#include "game/UserProfileModule.h"
#include "game/Vibration.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace iv {

namespace {
constexpr double kSlipSeconds = 0.5;  // real time between control readings while sliding on ice
}

// Invoke, InvokeRepeating and CancelInvoke refer to these methods by string, so the names must
// match letter for letter, "TimerBonusHoldModeDsable" included.
void ClassicPlayerMove::Awake() {
    IronvaleOnline::Awake();
    Bind("SpawnAnimationDisable", [this] { SpawnAnimationDisable(); });
    Bind("CheckGround", [this] { CheckGround(); });
    Bind("TimerBonusHoldModeDsable", [this] { TimerBonusHoldModeDsable(); });
    Bind("StunEnd", [this] { StunEnd(); });
}

GameObject* ClassicPlayerMove::TankOf(const Engine& engine, int player) {
    ClassicPlayerMove* move = MoveOf(engine, player);
    return move ? &move->gameObject() : nullptr;
}

ClassicPlayerMove* ClassicPlayerMove::MoveOf(const Engine& engine, int player) {
    const auto* physics = engine.GetSystem<PhysicsWorld>();
    // Without a physics system the tagged objects are searched instead, and the first match in
    // their order is returned.
    if (!physics) {
        for (GameObject* o : engine.FindGameObjectsWithTag("Player"))
            if (auto* move = o->GetComponent<ClassicPlayerMove>(); move && move->player == player) return move;
        return nullptr;
    }
    // A tank has a body: the few bodies are searched, not the field, and the oldest tank of the
    // player wins, as a walk over the objects would find it.
    ClassicPlayerMove* first = nullptr;
    for (const Rigidbody2D* body : physics->Bodies()) {
        GameObject& o = body->gameObject();
        if (o.tag != "Player" || !o.activeInHierarchy()) continue;
        auto* move = o.GetComponent<ClassicPlayerMove>();
        // Bodies need not come in object order, so the lowest ListIndex is kept: of matches at 40
        // and 12, the one at 12 wins.
        if (move && move->player == player && (!first || o.ListIndex() < first->gameObject().ListIndex())) first = move;
    }
    return first;
}

void ClassicPlayerMove::Start() {
    inputManager = InputManager::Of(engine());
    spawnState = true;
    // While it appears the tank stands like a wall: an enemy driving into the spawn point stops
    // instead of shoving a tank the player cannot steer yet.
    if (comRigidbody2D) comRigidbody2D->SetBodyType(BodyType::Kinematic);
    Invoke("SpawnAnimationDisable", 1.0);
    InvokeRepeating("CheckGround", 1.0, 0.1);
    health = 1;
    moveSpeed = 3 * ClassicGame::baseTankSpeedValue;
    // Read once as the tank starts: class 1 fires at the base speed, any other class at one and a
    // half times that.
    bulletSpeed = Run().Class(player) == 1 ? ClassicGame::baseBulletSpeed : 1.5f * ClassicGame::baseBulletSpeed;
    // The pantone passes to the next tank and the next level.
    if (Run().Pantone(player)) PantoneEnable();
}

// Works on whatever velocity the body has by now, a slide on ice included. With a step of 0.02 s,
// a tank at x = 11.95 moving right at 5.7 would reach 12.064, so its speed is cut to 2.5 and it
// ends on 12. The velocity is written back only when it changed.
void ClassicPlayerMove::FixedUpdate() {
    Rigidbody2D* body = comRigidbody2D.Get();
    if (!body || !body->IsInWorld()) return;
    const Vec2 v = body->Velocity();
    const Vec2 held = FieldBounds::VelocityInside(body->BodyPosition(), v, Time::kFixedDeltaTime);
    if (held.x != v.x || held.y != v.y) body->SetVelocity(held);
}

void ClassicPlayerMove::Update() {
    // Stands ahead of the return below, which a stunned tank takes every frame. Time 1.0 gives 8
    // and shows the sprite, 1.125 gives 9 and hides it.
    if (stunned) {
        // Blinks four times a second while it stands.
        if (auto* sprite = GetComponent<SpriteRenderer>())
            sprite->SetEnabled(static_cast<int64_t>(engine().time().time * 8) % 2 == 0);
    }
    // Nothing below rewrites the velocity while one of these holds, which is why Stun and
    // TimerBonusHoldModeEnable set it to zero themselves.
    if (Run().pause || spawnState || playerTimerBonusEnable || stunned) return;
    const double now = engine().time().realtimeSinceStartup;
    // On ice the keys go unread for half a second after the last reading, so the body keeps its
    // velocity: read at 10.0, it slides until 10.5. A body that has come to rest, against a wall
    // for instance, is steerable at once. The limit is a squared speed, so it means 0.00001 units
    // per second.
    if (playerOnTheIce && comRigidbody2D) {
        const Vec2 v = comRigidbody2D->Velocity();
        if (v.x * v.x + v.y * v.y >= 1e-10f && now < startTimeOfSlip + kSlipSeconds) return;
    }
    MovePlayer();
    // Stamped on dry ground too, so the slide onto ice counts from the last reading before it.
    startTimeOfSlip = static_cast<float>(now);
}

// The result multiplies a speed in MovePlayer as 0 or 1. A missing detector or component counts as
// a free way, and the other player's tank blocks only in a battle of two.
bool ClassicPlayerMove::Free(const ObjectRef& detector) const {
    if (!detector) return true;
    auto* d = detector->GetComponent<ClassicColisionDetector>();
    if (!d) return true;
    return !d->playerOrNPCOnTheWay && !(d->playerTankOnTheWay && Battle().numberOfPlayers == 2);
}

void ClassicPlayerMove::MovePlayer() {
    // Without an input manager all keys read as released, so the tank is brought to a stop.
    const InputManager::Keys keys = inputManager ? inputManager->Held(player) : InputManager::Keys{};
    const int u = keys.up, d = keys.down, l = keys.left, r = keys.right;
    const int held = u + d + l + r;
    // Sounds only on going from no key to some; a second key added to the first is silent.
    if (playerOnTheIce && held != keyLastState && keyLastState == 0 && sAudio)
        sAudio->PlaySoundWorld(sAudio->sndSFX_Ice, 0.5f);
    keyLastState = held;

    // Each input is worth s when its side is free and 0 when blocked. With up and left held and
    // the way up blocked, the tank stands still instead of going left, since the vertical branch
    // ignores left and right.
    const float s = moveSpeed;
    // Vertical inputs win over horizontal ones.
    if (u + d >= 1)
        curentVector = {0, s * u * Free(barrierDetectorUp) - s * d * Free(barrierDetectorDown)};
    else
        curentVector = {-s * l * Free(barrierDetectorLeft) + s * r * Free(barrierDetectorRight), 0};
    if (comRigidbody2D) comRigidbody2D->SetVelocity(curentVector);
    // Opposite inputs cancel to a standstill.
    if (std::fabs(curentVector.x) != s) curentVector.x = 0;
    if (std::fabs(curentVector.y) != s) curentVector.y = 0;

    // The clip itself records the state, so Play is called only on a change between standing and
    // moving and the loop is not restarted each frame. The animation offset changes along with it.
    // After a won battle the clip is swapped but not started.
    if (AudioSource* engineSound = comAudioSource.Get(); engineSound && sAudio) {
        const bool moving = curentVector.x != 0 || curentVector.y != 0;
        if (moving && engineSound->clip == sAudio->sndTank_Stand) {
            correctiveValueForAnimation = 4;
            engineSound->clip = sAudio->sndTank_Move;
            engineSound->Play();
        } else if (!moving && engineSound->clip == sAudio->sndTank_Move) {
            correctiveValueForAnimation = 0;
            engineSound->clip = sAudio->sndTank_Stand;
            if (!Battle().gameWin) engineSound->Play();
        }
    }

    // The same priority as the velocity: vertical first. A blocked tank still turns, up and down
    // together face up, and with no key the last facing stays.
    if (u)
        currentDirection = Directions::Up;
    else if (d)
        currentDirection = Directions::Down;
    else if (l)
        currentDirection = Directions::Left;
    else if (r)
        currentDirection = Directions::Right;
    // The facing must be settled first, since both calls read it.
    SnapPos();
    UpdateAnimation();
}

void ClassicPlayerMove::SpawnAnimationDisable() {
    spawnState = false;
    if (comRigidbody2D) comRigidbody2D->SetBodyType(BodyType::Dynamic);
}

// Drops z to 0. For example (2.5, -7.6) becomes (2, -8), and 3.5 becomes 4.
Vec3 ClassicPlayerMove::GridPosition(Vec3 p) {
    // rint rounds halves to the even neighbour in the default rounding mode.
    return {static_cast<float>(std::rint(static_cast<double>(p.x))),
            static_cast<float>(std::rint(static_cast<double>(p.y))), 0};
}

// Any change of facing snaps, a reversal too; driving straight on never does, or the tank could
// not leave its grid point smoothly.
void ClassicPlayerMove::SnapPos() {
    if (currentDirection == previousDirection) return;
    SetPosition(GridPosition(Position()));
    previousDirection = currentDirection;
}

void ClassicPlayerMove::UpdateAnimation() {
    if (!comAnimator) return;
    // Class in the tens, then facing and motion: class 3 with a facing of value 2 gives 33
    // standing and 37 moving. Classes above 4 share the pictures of class 4.
    int value =
        10 * std::min(Run().Class(player), 4) + 1 + static_cast<int>(currentDirection) + correctiveValueForAnimation;
    comAnimator->SetInteger("intTankState", value);
}

// The flag in Run() lets Start restore the pantone on a later tank; pantoneEnable is what
// OnBulletHit tests on this one. The layer stays as it was when the lookup gives a negative index.
void ClassicPlayerMove::PantoneEnable() {
    Run().Pantone(player) = true;
    pantoneEnable = true;
    if (pantonedObject) pantonedObject->SetActive(true);
    if (auto* physics = engine().GetSystem<PhysicsWorld>()) {
        const int layer = IndexOf(physics->Layers(), Layer::Pantone);
        if (layer >= 0) gameObject().layer = layer;
    }
}

void ClassicPlayerMove::TimerBonusHoldModeEnable() {
    // Update returns early during the hold, so without this the body would keep its last speed for
    // the five seconds.
    if (comRigidbody2D) comRigidbody2D->SetVelocity({0, 0});
    playerTimerBonusEnable = true;
    Invoke("TimerBonusHoldModeDsable", 5.0);
}

void ClassicPlayerMove::CheckGround() {
    auto* physics = engine().GetSystem<PhysicsWorld>();
    if (!physics) return;
    const Vec3 p = Position();
    if (physics->OverlapBox({p.x, p.y}, {1, 1}, 0, MaskOf(physics->Layers(), {Layer::Ice}))) {
        // Getting onto ice is silent here; MovePlayer sounds the start from rest, and the branch
        // below sounds the way off.
        playerOnTheIce = true;
    } else if (playerOnTheIce) {
        playerOnTheIce = false;
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndSFX_Ice, 0.5f);
    }
}

void ClassicPlayerMove::Stun() {
    stunned = true;
    if (comRigidbody2D) comRigidbody2D->SetVelocity({0, 0});
    // Without the cancel, hits at 10 s and 12 s would free the tank at 13 s instead of 15 s.
    CancelInvoke("StunEnd");
    Invoke("StunEnd", kStunSeconds);
}

// The blink may have stopped on a hidden frame, so the sprite is switched on again.
void ClassicPlayerMove::StunEnd() {
    stunned = false;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(true);
}

void ClassicPlayerMove::OnBulletHit(const BulletHit& hit) {
    auto* shield = GetComponent<Shield>();
    if (spawnState || (shield && shield->shieldEnable)) return;
    // A player's bullet never destroys the other player's tank: it holds it for a while.
    if (hit.shooter == Shooter::Player) {
        // The tank's own bullet has no effect on it.
        if (hit.player != player) Stun();
        return;
    }
    if (sUserProfile && sUserProfile->settingVibrationInGame) Vibration::Vibrate(engine(), 300);
    // The pantone absorbs this one hit: class and health stay, and the tank goes back to the
    // player layer.
    if (pantoneEnable) {
        Run().Pantone(player) = false;
        pantoneEnable = false;
        if (pantonedObject) pantonedObject->SetActive(false);
        if (auto* physics = engine().GetSystem<PhysicsWorld>()) {
            const int layer = IndexOf(physics->Layers(), Layer::Player);
            if (layer >= 0) gameObject().layer = layer;
        }
        return;
    }
    if (Run().Class(player) < 4) {
        // Start sets health to 1, so below class 4 a single hit destroys the tank. One of class 4
        // drops to 3 and falls to the next.
        if (--health <= 0) DestroyObject();
    } else {
        Run().Class(player) = 3;  // the tank survives without its armour-breaking power
    }
}

void ClassicPlayerMove::DestroyObject() {
    if (!bigExplosion.empty()) engine().Instantiate(bigExplosion, Position());
    if (comAudioSource && sAudio) comAudioSource->clip = sAudio->sndTank_Stand;
    if (sAudio) sAudio->PlaySoundPlayer(sAudio->sndExplosion_Tank, 0.5f);
    Run().Class(player) = 1;  // a lost tank loses its upgrades
    // The second value tells listeners that no reserve life is left. It is sent before the tank is
    // handed over for destruction.
    BattleEvents::Of(engine()).playerHit.Emit({player, Run().Life(player) == 0});
    engine().Destroy(gameObject());
}

}  // namespace iv
