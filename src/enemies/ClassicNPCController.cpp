#include "enemies/ClassicNPCController.h"

#include <charconv>
#include <cmath>

#include "battle/ClassicColisionDetector.h"
#include "battle/ClassicGame.h"
#include "battle/Shield.h"
#include "enemies/ClassicNPCFire.h"
#include "enemies/ClassicNPCSpawn.h"
#include "game/AudioModule.h"
#include "game/BattleEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"

namespace iv {

namespace {
// 100-nanosecond ticks from 1 January of year 1 to 1 January 1970.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

// The decimal digits std::to_string gives, added to the text.
void AppendInteger(std::string& text, int64_t value) {
    // The longest 64-bit value, with its sign, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

bool IsBonusCarrier(int birthNumber) { return birthNumber == 4 || birthNumber == 11 || birthNumber == 18; }
}  // namespace

// The name bound here is the one Start passes to Invoke; the two have to stay the same.
void ClassicNPCController::Awake() {
    IronvaleOnline::Awake();
    Bind("SpawnAnimationDisable", [this] { SpawnAnimationDisable(); });
}

// Both ends can come up: ChangeDirection relies on Draw(1, 2) giving 2, and Draw(1, 9) == 1 is a
// chance of one in nine.
int ClassicNPCController::Draw(int a, int b) { return engine().random().draw(a, b); }

// ---- Creation --------------------------------------------------------------------------------

void ClassicNPCController::Start() {
    classNPC = 1;
    possibleMoveUp = possibleMoveDown = possibleMoveLeft = possibleMoveRight = 1;
    spawnAnimationEnabled = true;
    spawnState = true;
    currentDirection = previousDirection = Directions::Down;
    lengthOfTacticalCycle = Battle().spawnInterval * 8;
    jamFrom = Position();

    // The local date-time has whole seconds; the real clock's fraction keeps names of one second apart.
    const double real = engine().time().realtimeSinceStartup;
    const int64_t ticks = kTicksAtUnixEpoch + engine().LocalNow().ToSeconds() * kTicksPerSecond +
                          static_cast<int64_t>((real - std::floor(real)) * static_cast<double>(kTicksPerSecond));
    // Written into the name's own buffer: a tank is born many times a battle.
    std::string& name = gameObject().name;
    name.assign("NPC_");
    AppendInteger(name, ticks);
    name += 'n';
    AppendInteger(name, Draw(1, 9999));

    SetupNPC();
    // Appearing, it stands like a wall: nothing pushes it off its spawn place.
    if (comRigidbody2D) comRigidbody2D->SetBodyType(BodyType::Kinematic);
    Invoke("SpawnAnimationDisable", kSpawnPhaseSeconds);
}

void ClassicNPCController::SetupNPC() {
    const EnemyTypeRow& row = RowOf(typeNPC);
    correctiveValueForAnimation = row.corrective;
    health = row.health;
    moveSpeed = row.speedFactor * ClassicGame::baseTankSpeedValue;
    bulletSpeed = row.bulletFactor * ClassicGame::baseBulletSpeed;
    colorOfNPCArmor = row.armour;
    // The label only shows the points; the kill adds them (OnBulletHit).
    const std::string* labels[] = {&scoreLabel100, &scoreLabel200, &scoreLabel300, &scoreLabel400};
    scoreLabel = *labels[static_cast<int>(row.type) - 1];
    if (IsBonusCarrier(birthNumber)) blink = 100;
}

void ClassicNPCController::SpawnAnimationDisable() {
    spawnAnimationEnabled = false;
    if (comRigidbody2D) comRigidbody2D->SetBodyType(BodyType::Dynamic);
}

// ---- Frame step ------------------------------------------------------------------------------

void ClassicNPCController::Update() {
    if (Run().pause) return;

    if (spawnState && !spawnAnimationEnabled && SpawnIsAviable()) {
        SetLayer(Layer::NPC);
        spawnState = false;
        if (Battle().timerBonusEnable)
            UpdateAnimation();
        else
            ChangeDirection();
    }

    if (Battle().timerBonusEnable) {
        if (theNPCStopped) return;
        if (auto* fire = GetComponent<ClassicNPCFire>()) fire->SetEnabled(false);
        SetVelocity({0, 0});
        if (!spawnAnimationEnabled) UpdateAnimation();
        theNPCStopped = true;
    } else if (!spawnAnimationEnabled) {
        SetVelocity(curentVector);
        theNPCStopped = false;
        MoveNPC();
    }
}

bool ClassicNPCController::SpawnIsAviable() {
    auto* physics = engine().GetSystem<PhysicsWorld>();
    if (!physics) return true;
    const Vec3 p = Position();
    return physics->OverlapBox({p.x, p.y}, {1, 1}, 0, MaskOf(physics->Layers(), {Layer::NPC})) == nullptr;
}

// ---- Tactics ---------------------------------------------------------------------------------

void ClassicNPCController::MoveNPC() {
    // About once in a thousand calls the cycle flips between its normal length and 1000 s. The
    // long one puts off the hunt: no new target is taken before second 1000, and the weights stay
    // as last set.
    if (Draw(0, 999) == 1) lengthOfTacticalCycle = lengthOfTacticalCycle == 1000 ? Battle().spawnInterval * 8 : 1000;
    // Has to come first: it refreshes the wall flag that CheckTileReach acts on.
    CheckPlayerNPCBarrier();
    DefineTarget();
    CheckTileReach();
}

void ClassicNPCController::CheckPlayerNPCBarrier() {
    if (ClassicColisionDetector* ahead = Detector(currentDirection)) {
        wallOnTheWay = ahead->wallOnTheWay;
        playerOrNPCOnTheWay = ahead->playerOrNPCOnTheWay;
    }
    // A body pinned off the grid on a corner its detector does not reach, or against water, which
    // the detector ignores, pushes on forever: off the grid no random turn ever comes, and a level
    // with such a tank never ends. After a second without moving it counts as a wall ahead.
    const Vec3 p = Position();
    if (playerOrNPCOnTheWay || std::abs(p.x - lastMovedAt.x) > 0.01f || std::abs(p.y - lastMovedAt.y) > 0.01f) {
        lastMovedAt = p;
        stalledFrames = 0;
    } else if (++stalledFrames > kStallFrames && !AtGridPoint()) {
        wallOnTheWay = true;
    }
    // Tanks that face each other in a one-tank-wide dead end, or queue in it, each wait for the
    // other to give way, and none does: the turn that would free them goes against the pull of
    // the target (a weight of 10), and the next target-seeking turn points back in. On a map with
    // such a pocket they stood there for the rest of the battle, the map held all the enemies
    // its stage allows, no more came, and the level never ended. A tank that has waited behind
    // others for kJamSeconds without getting a whole unit further gives way.
    if (std::abs(p.x - jamFrom.x) >= 1 || std::abs(p.y - jamFrom.y) >= 1) {
        jamFrom = p;
        jamSeconds = 0;
    }
    if (playerOrNPCOnTheWay) jamSeconds += static_cast<float>(engine().time().deltaTime);
    if (playerOrNPCOnTheWay && jamSeconds > kJamSeconds) {
        jamSeconds = 0;
        GiveWay();
    } else if (playerOrNPCOnTheWay) {
        if (Draw(1, 99) == 1)
            ChangeDirection();
        else
            SetVelocity({0, 0});  // wait behind the other tank
    }
    if (!wallOnTheWay && !playerOrNPCOnTheWay && comRigidbody2D) {
        const Vec2 v = comRigidbody2D->Velocity();
        if (std::sqrt(v.x * v.x + v.y * v.y) == 0) ContinueMove();
    }
}

// With a cycle of 24 the tank roams until second 24, hunts a player until 48 and heads for the
// "Gerb" object after that.
void ClassicNPCController::DefineTarget() {
    const float t = static_cast<float>(engine().time().timeSinceLevelLoad());
    const float T = lengthOfTacticalCycle;
    if (T < t && t < 2 * T)
        MoveToPlayer();
    else if (t > 2 * T)
        MoveToGerb();
}

void ClassicNPCController::MoveToPlayer() {
    GameObject* player1 = engine().Find("Player1");
    GameObject* player2 = engine().Find("Player2");
    // With both players present, odd birth numbers hunt Player2 and even ones Player1; otherwise
    // whichever is there. With neither, the weights stay unchanged.
    const bool second = (!player1 && player2) || (player1 && player2 && birthNumber % 2 == 1);
    currentTarget = second ? player2 : player1;
    if (currentTarget) MoveToTarget();
}

void ClassicNPCController::MoveToGerb() {
    currentTarget = engine().FindWithTag("Gerb");
    if (currentTarget) MoveToTarget();
}

void ClassicNPCController::MoveToTarget() {
    const Vec3 p = Position();
    const Vec3 q = currentTarget->Position();
    possibleMoveUp = p.y < q.y ? 1 : 10;
    possibleMoveDown = p.y < q.y ? 10 : 1;
    possibleMoveLeft = p.x > q.x ? 1 : 10;
    possibleMoveRight = p.x > q.x ? 10 : 1;
    if (Draw(1, 9) != 1) return;
    const float now = static_cast<float>(engine().time().fixedUnscaledTime);
    if (!(now - lastChangeDirectionTime > 0.5f)) return;
    if (lastMoveVector == Directions::Up || lastMoveVector == Directions::Down) {
        if (!WallAt(Directions::Left) && p.x > q.x)
            MoveLeft();
        else if (!WallAt(Directions::Right) && p.x < q.x)
            MoveRight();
    }
    if (lastMoveVector == Directions::Left || lastMoveVector == Directions::Right) {
        if (!WallAt(Directions::Up) && p.y < q.y)
            MoveUp();
        else if (!WallAt(Directions::Down) && p.y > q.y)
            MoveDown();
    }
    lastChangeDirectionTime = now;
}

void ClassicNPCController::CheckTileReach() {
    // At a grid point a turn comes by chance, about once in a thousand frames, even on a free
    // road.
    if (AtGridPoint() && Draw(1, 999) == 16) {
        ChangeDirection();
        return;
    }
    if (wallOnTheWay && Draw(1, 9) == 5) {
        // Six of the 99 numbers (16, 32, 48, 64, 80, 96) send the tank back; the rest try another
        // turn.
        if (Draw(1, 99) % 16 == 0)
            InvertDirection();
        else
            ChangeDirection();
    }
}

// ---- Turns and moves -------------------------------------------------------------------------

void ClassicNPCController::ChangeDirection() {
    // Half the calls run the whole tactics again, a quarter turn each way. MoveNPC can come back
    // here, but only through further draws, so the recursion ends by chance.
    if (Draw(1, 2) == 2)
        MoveNPC();
    else if (Draw(1, 2) == 2)
        RotateClockwise();
    else
        RotateAnticlockwise();
}

void ClassicNPCController::RotateClockwise() {
    switch (currentDirection) {
        case Directions::Up: MoveRight(); break;
        case Directions::Down: MoveLeft(); break;
        case Directions::Left: MoveUp(); break;
        case Directions::Right: MoveDown(); break;
    }
    // Finds nothing left to do: Move has already snapped the tank, or has refused and left the
    // direction as it was.
    SnapPos();
}

void ClassicNPCController::RotateAnticlockwise() {
    switch (currentDirection) {
        case Directions::Up: MoveLeft(); break;
        case Directions::Down: MoveRight(); break;
        case Directions::Left: MoveDown(); break;
        case Directions::Right: MoveUp(); break;
    }
    SnapPos();
}

void ClassicNPCController::InvertDirection() {
    switch (currentDirection) {
        case Directions::Up: MoveDown(); break;
        case Directions::Down: MoveUp(); break;
        case Directions::Left: MoveRight(); break;
        case Directions::Right: MoveLeft(); break;
    }
}

void ClassicNPCController::GiveWay() {
    // It roams as in the free phase, with no side favoured (the phase ends as the random toggle
    // of MoveNPC ends it): heading for its target again at once, it would turn back in.
    lengthOfTacticalCycle = 1000;
    possibleMoveUp = possibleMoveDown = possibleMoveLeft = possibleMoveRight = 1;
    switch (currentDirection) {
        case Directions::Up: Move(1, {0, -moveSpeed}, Directions::Down); break;
        case Directions::Down: Move(1, {0, moveSpeed}, Directions::Up); break;
        case Directions::Left: Move(1, {moveSpeed, 0}, Directions::Right); break;
        case Directions::Right: Move(1, {-moveSpeed, 0}, Directions::Left); break;
    }
}

void ClassicNPCController::ContinueMove() {
    switch (currentDirection) {
        case Directions::Up: MoveUp(); break;
        case Directions::Down: MoveDown(); break;
        case Directions::Left: MoveLeft(); break;
        case Directions::Right: MoveRight(); break;
    }
}

void ClassicNPCController::MoveUp() { Move(possibleMoveUp, {0, moveSpeed}, Directions::Up); }
void ClassicNPCController::MoveDown() { Move(possibleMoveDown, {0, -moveSpeed}, Directions::Down); }
void ClassicNPCController::MoveLeft() { Move(possibleMoveLeft, {-moveSpeed, 0}, Directions::Left); }
void ClassicNPCController::MoveRight() { Move(possibleMoveRight, {moveSpeed, 0}, Directions::Right); }

void ClassicNPCController::Move(int weight, Vec2 vector, Directions direction) {
    if (weight != 1 && Draw(1, weight - 1) != 1) return;
    lastMoveVector = direction;
    curentVector = vector;
    SetVelocity(curentVector);
    currentDirection = direction;
    SnapPos();
    UpdateAnimation();
}

// Puts the tank on whole coordinates at each change of direction, so it enters the new lane
// straight: (3.4, -7.6) becomes (3, -8). Going on in the same direction moves nothing.
void ClassicNPCController::SnapPos() {
    if (currentDirection == previousDirection) return;
    const Vec3 p = Position();
    SetPosition({static_cast<float>(std::rint(static_cast<double>(p.x))),
                 static_cast<float>(std::rint(static_cast<double>(p.y))), 0});
    previousDirection = currentDirection;
}

// ---- Animation, pantone, destruction ---------------------------------------------------------

int ClassicNPCController::AnimationValue() const {
    // Adding the direction works only while the idle and the moving states each follow the order
    // of Directions.
    const int base =
        (Battle().timerBonusEnable ? static_cast<int>(TankStates::IdleUp) : static_cast<int>(TankStates::MoveUp)) +
        static_cast<int>(currentDirection);
    // A fresh type "4" carrier gives 4 * 1000 + 100 + 40 = 4140 plus the base; after its first
    // hit, 3040 plus the base.
    return health * colorOfNPCArmor + blink + correctiveValueForAnimation + base;
}

void ClassicNPCController::UpdateAnimation() {
    if (comAnimator) comAnimator->SetInteger("intTankState", AnimationValue());
}

void ClassicNPCController::PantoneEnable() {
    pantoneEnable = true;
    if (pantonedObject) pantonedObject->SetActive(true);
    SetLayer(Layer::NPCPantone);
}

void ClassicNPCController::OnBulletHit(const BulletHit& hit) {
    // A tank already destroyed by another bullet of the same step is not killed twice.
    if (gameObject().IsBeingDestroyed()) return;
    if (auto* shield = GetComponent<Shield>(); shield && shield->shieldEnable) return;
    if (pantoneEnable) {
        pantoneEnable = false;
        if (pantonedObject) pantonedObject->SetActive(false);
        SetLayer(Layer::NPC);
        return;
    }
    BattleEvents& events = BattleEvents::Of(engine());
    if (blink == 100) {
        events.carrierHit.Emit({hit.player});
        blink = 0;
    }
    if (--health > 0) {
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndImpact_ArmorTank, 0.5f);
        UpdateAnimation();
        return;
    }
    // The score is the kill's, not its label's: a kill scores with or without a picture.
    const int points = RowOf(typeNPC).points;
    Battle().CountKill(typeNPC, hit.player);
    Battle().AddPoints(Run(), points, hit.player);
    events.enemyKilled.Emit({typeNPC, points, hit.player});
    ClassicNPCSpawn::MoveSpawnClockForKill(engine());
    DestroyObject(false);
}

void ClassicNPCController::SetFireEnabled(bool enabled) {
    if (auto* fire = GetComponent<ClassicNPCFire>()) fire->SetEnabled(enabled);
}

void ClassicNPCController::DestroyObject(bool isItBomb) {
    // Two hits in one step must not count one tank twice (that would win the level early).
    if (gameObject().IsBeingDestroyed()) return;
    const Vec3 p = Position();
    if (!bigExplosion.empty()) engine().Instantiate(bigExplosion, {p.x, p.y, 0});
    const bool lastOfTheWave = Battle().EnemyLeftTheField();
    if (!isItBomb) {
        if (!scoreLabel.empty()) engine().Instantiate(scoreLabel, {p.x, p.y, 0});
        if (sAudio) sAudio->PlaySoundWorld(sAudio->sndExplosion_Tank, 0.5f);
    }
    if (lastOfTheWave) BattleEvents::Of(engine()).waveCleared.Emit({});
    engine().Destroy(gameObject());
}

// ---- Helpers ---------------------------------------------------------------------------------

void ClassicNPCController::SetVelocity(Vec2 v) {
    if (comRigidbody2D) comRigidbody2D->SetVelocity(v);
}

void ClassicNPCController::SetLayer(Layer layerOf) {
    auto* physics = engine().GetSystem<PhysicsWorld>();
    const int layer = physics ? IndexOf(physics->Layers(), layerOf) : -1;
    if (layer >= 0) gameObject().layer = layer;
}

ClassicColisionDetector* ClassicNPCController::Detector(Directions side) const {
    // Indexed by the direction's number, so this order has to match the one in Directions.
    const ObjectRef* refs[] = {&barrierDetectorUp, &barrierDetectorDown, &barrierDetectorLeft, &barrierDetectorRight};
    const ObjectRef& ref = *refs[static_cast<int>(side)];
    return ref ? ref->GetComponent<ClassicColisionDetector>() : nullptr;
}

// True within about 0.05 of whole coordinates on both axes: 3.04 rounds to 30 tenths and passes,
// 3.06 to 31 and does not.
bool ClassicNPCController::AtGridPoint() const {
    const Vec3 p = Position();
    return std::fmod(std::rint(10 * p.x), 10.0f) == 0 && std::fmod(std::rint(10 * p.y), 10.0f) == 0;
}

// A side without a detector counts as open.
bool ClassicNPCController::WallAt(Directions side) const {
    ClassicColisionDetector* d = Detector(side);
    return d && d->wallOnTheWay;
}

}  // namespace iv
