// Contact and trigger callbacks: when they come, how often, to whom, and what the layer matrix
// lets through.
#include "PhysicsFixture.h"

namespace iv::test {
namespace {

using Lines = std::vector<std::string>;

class PhysicsContacts : public PhysicsFixture {};

// The boxes overlap while the mover's centre is within 1 + 0.45 = 1.45 of the zone's. At 4 units a
// second it gets there after about 0.64 s, just before frame 40, and leaves well before frame 100.
TEST_F(PhysicsContacts, TriggerPassedThroughReportsOneEntryAndOneExit) {
    GameObject& zone = Tile("Zone", {0, 0, 0}, {2, 2}, 0, true);
    GameObject& mover = Body("Mover", {-4, 0, 0}, {0.9f, 0.9f});
    mover.AddComponent<VelocityDriver>(Vec2{4, 0});
    Record(zone);
    Record(mover);
    Frames(40);  // inside for several steps
    EXPECT_EQ(log, Lines({"Zone trigger-enter Mover", "Mover trigger-enter Zone"}));
    Frames(60);
    EXPECT_EQ(log, Lines({"Zone trigger-enter Mover", "Mover trigger-enter Zone", "Zone trigger-exit Mover",
                          "Mover trigger-exit Zone"}));
    EXPECT_GT(mover.Position().x, 2.0f);  // a trigger does not block
}

TEST_F(PhysicsContacts, DetectorHeldAgainstWallEntersOnce) {
    // A sensor child of a tank that keeps pushing into a wall: its pose is written back every step
    // and must not count as a new contact.
    Tile("Wall", {-2.7f, 3.3f, 0});
    Tile("Zone", {-2.7f, 1.6f, 0}, {0.5f, 0.5f}, 0, true);  // triggers see each other too
    // The tank's top starts at 0.1 + 0.95 = 1.05 and the wall's underside is at 3.3 - 0.5 = 2.8,
    // so the tank is stopped with its centre near 1.85. The sensor then sits at about 2.85 and
    // overlaps the wall by a sliver, the case where a rewritten pose could flicker between exit
    // and enter.
    GameObject& tank = Body("Tank", {-2.7f, 0.1f, 0}, {1.9f, 1.9f});
    GameObject& front = engine.CreateObject("Front", &tank);
    front.SetLocalPosition({0.1f, 1.0f, 0});
    // The offset of -0.1 cancels the child's local 0.1, which centres the sensor on the tank's x.
    front.AddComponent<BoxCollider2D>(Vec2{1.8f, 0.1f}, Vec2{-0.1f, 0}, true);
    tank.AddComponent<VelocityDriver>(Vec2{0, 5.7f});
    // Only the child records, so what the tank's own box touches does not appear in the log.
    Record(front);
    // The wall is reached in roughly a third of a second; the rest of the two seconds is steady
    // pushing, which must add no lines.
    Frames(120);
    EXPECT_EQ(log, Lines({"Front trigger-enter Zone", "Front trigger-exit Zone", "Front trigger-enter Wall"}));
}

TEST_F(PhysicsContacts, DisablingAndEnablingATriggerEndsAndStartsItsContact) {
    GameObject& zone = Tile("Zone", {0, 0, 0}, {2, 2}, 0, true);
    Body("Parked", {0, 0, 0}, {0.9f, 0.9f});
    Record(zone);
    Frames(3);
    auto* collider = zone.GetComponent<BoxCollider2D>();
    collider->SetEnabled(false);
    // Asked before another step runs: the disabled zone covers the same point but no longer
    // answers, leaving the parked body.
    EXPECT_EQ(physics.OverlapPoint({0, 0})->gameObject().name, "Parked");
    Frames(3);
    // Nothing has moved, yet enabling counts as a fresh start and brings a second enter.
    collider->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(log, Lines({"Zone trigger-enter Parked", "Zone trigger-exit Parked", "Zone trigger-enter Parked"}));
}

TEST_F(PhysicsContacts, CollisionCarriesTheOtherSide) {
    GameObject& wall = Tile("Wall", {2, 0, 0}, {1, 1}, Layer("Tile"));
    wall.tag = "Armor";
    GameObject& shot = Body("Shot", {0, 0, 0}, {0.3f, 0.3f});
    shot.GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    struct Seen : Component {
        // Keeps copies, so the details can be checked after the callback has returned.
        std::vector<Collision2D> hits;
        void OnCollisionEnter2D(const Collision2D& c) override { hits.push_back(c); }
    };
    auto& seenByShot = shot.AddComponent<Seen>();
    auto& seenByWall = wall.AddComponent<Seen>();
    Frames(20);
    ASSERT_EQ(seenByShot.hits.size(), 1u);
    const Collision2D& hit = seenByShot.hits[0];
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider2D>());
    EXPECT_EQ(hit.ownCollider, shot.GetComponent<Collider2D>());
    // The wall has a collider but no Rigidbody2D, so there is none to report. The wall's own
    // record does carry the shot's.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.tag, "Armor");
    EXPECT_EQ(hit.layer, Layer("Tile"));
    // The contact lies on the wall's left face, 2 - 0.5 = 1.5.
    EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
    ASSERT_EQ(seenByWall.hits.size(), 1u);
    EXPECT_EQ(seenByWall.hits[0].gameObject, &shot);
    EXPECT_EQ(seenByWall.hits[0].rigidbody, shot.GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsContacts, LayerMatrixKeepsForbiddenPairsApart) {
    // Ghost collides with neither Player nor Tile: no blocking and no callbacks, solid or trigger.
    GameObject& wall = Tile("Wall", {0, 0, 0}, {1, 1}, Layer("Tile"));
    GameObject& zone = Tile("Zone", {0, 3, 0}, {1, 1}, Layer("Player"), true);
    GameObject& ghost = Body("Ghost", {-3, 0, 0}, {0.9f, 0.9f}, BodyType::Dynamic, Layer("Ghost"));
    GameObject& ghost2 = Body("Ghost2", {-3, 3, 0}, {0.9f, 0.9f}, BodyType::Dynamic, Layer("Ghost"));
    ghost.AddComponent<VelocityDriver>(Vec2{5, 0});
    ghost2.AddComponent<VelocityDriver>(Vec2{5, 0});
    // All four record, so a callback delivered to just one side of a pair would still show up.
    for (GameObject* o : {&wall, &zone, &ghost, &ghost2}) Record(*o);
    Frames(90);
    // The streamed front() is evaluated only when the expectation fails, that is when the log has
    // a line, so an empty log is no problem here.
    EXPECT_TRUE(log.empty()) << log.front();
    // Unhindered, the ghost covers 5 * 1.5 = 7.5 units and ends near 4.5; stopped by the wall it
    // would stay below -0.9.
    EXPECT_GT(ghost.Position().x, 3.0f);
}

TEST_F(PhysicsContacts, LayerChangedAtRunTimeAppliesAtTheNextStep) {
    Tile("Wall", {0, 0, 0}, {1, 1}, Layer("Tile"));
    GameObject& mover = Body("Mover", {-3, 0, 0}, {0.9f, 0.9f}, BodyType::Dynamic, Layer("Player"));
    auto& driver = mover.AddComponent<VelocityDriver>(Vec2{4, 0});
    Record(mover);
    Frames(60);
    EXPECT_EQ(log, Lines({"Mover enter Wall"}));
    EXPECT_NEAR(mover.Position().x, -0.5f - 0.45f, 0.03f);

    mover.layer = Layer("Ghost");  // pressed against the wall: the contact ends and it goes through
    Frames(60);
    EXPECT_EQ(log, Lines({"Mover enter Wall", "Mover exit Wall"}));
    EXPECT_GT(mover.Position().x, 2.0f);

    driver.velocity = {-4, 0};
    mover.layer = Layer("Player");  // and back: blocked from the other side
    Frames(60);
    EXPECT_EQ(log, Lines({"Mover enter Wall", "Mover exit Wall", "Mover enter Wall"}));
    EXPECT_NEAR(mover.Position().x, 0.5f + 0.45f, 0.03f);

    physics.Layers().SetCollision("Player", "Tile", false);  // the matrix itself, at run time
    Frames(60);
    EXPECT_EQ(log.back(), "Mover exit Wall");
    EXPECT_LT(mover.Position().x, -2.0f);

    // The wall's own layer, though nothing else changes: a static collider is filtered anew too.
    driver.velocity = {4, 0};
    engine.Find("Wall")->layer = Layer("Default");
    Frames(60);
    EXPECT_EQ(log.back(), "Mover enter Wall");
    EXPECT_NEAR(mover.Position().x, -0.5f - 0.45f, 0.03f);
}

// A shot that strikes two pieces in one step, removes itself on the first and still hears the
// second; the pieces remove themselves too.
class SelfRemovingShot : public Component {
public:
    explicit SelfRemovingShot(Lines& lines) : lines(lines) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The suffix tells the state of the object that is writing, not of the one it hit.
        lines.push_back(name() + " hit " + c.gameObject->name + (IsBeingDestroyed() ? " (already removed)" : ""));
        // Destroy marks the object, and removal comes later. That is why a second contact of the
        // same step still reaches this method, where Destroy is called once more on an object
        // already marked.
        engine().Destroy(gameObject());
    }
    Lines& lines;
};

TEST_F(PhysicsContacts, SeveralContactsOfOneStepAllArriveBeforeRemoval) {
    // Created right piece first: delivery follows creation order, not position.
    GameObject& right = Tile("PieceR", {0.25f, 2, 0}, {0.5f, 0.5f});
    GameObject& left = Tile("PieceL", {-0.25f, 2, 0}, {0.5f, 0.5f});
    for (GameObject* piece : {&right, &left}) piece->AddComponent<SelfRemovingShot>(log);
    GameObject& shot = Body("Shot", {0, 0, 0}, {0.3f, 0.3f});
    shot.GetComponent<Rigidbody2D>()->SetBullet(true);
    shot.GetComponent<Rigidbody2D>()->SetVelocity({0, 17});
    shot.AddComponent<SelfRemovingShot>(log);
    // The plain references dangle once the objects are removed. From the loop on, only these refs
    // may be asked, and they turn false when their object is gone.
    ObjectRef shotRef(shot), rightRef(right), leftRef(left);
    for (int i = 0; i < 30 && shotRef; ++i) Frames(1);
    EXPECT_EQ(log,
              Lines({"PieceR hit Shot", "Shot hit PieceR", "PieceL hit Shot", "Shot hit PieceL (already removed)"}));
    EXPECT_FALSE(shotRef);
    EXPECT_FALSE(rightRef);
    EXPECT_FALSE(leftRef);
    // The colliders must have left the physics world along with their objects.
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

// Changes the world from inside a callback: only safe because delivery runs after the step.
class WorldChanger : public Component {
public:
    explicit WorldChanger(bool& sawStepping) : sawStepping(sawStepping) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        PhysicsWorld& physics = *engine().GetSystem<PhysicsWorld>();
        // Or-ing keeps a true from any earlier callback, so a later one cannot hide it.
        sawStepping = sawStepping || physics.IsStepping();
        c.collider->SetEnabled(false);  // removes a fixture
        GameObject& spawned = engine().CreateObject("Spawned");
        spawned.SetPosition({10, 10, 0});
        spawned.AddComponent<BoxCollider2D>();  // adds a body and a fixture
        SetPosition({-10, 0, 0});               // teleports this body
        // Without speed the body rests where it was put, which the test checks to within 1e-4.
        GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        // Comes last because the collision's pointers are still used above.
        engine().Destroy(*c.gameObject->Root());
    }
    bool& sawStepping;
};

TEST_F(PhysicsContacts, CallbacksMayChangeTheWorld) {
    bool sawStepping = false;
    GameObject& wall = Tile("Wall", {2, 0, 0});
    GameObject& mover = Body("Mover", {0, 0, 0}, {0.9f, 0.9f});
    // The gap of 1.5 - 0.45 = 1.05 closes in about 0.18 s, which leaves the second half of the 20
    // frames to carry out what the callback asked for.
    mover.GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
    mover.AddComponent<WorldChanger>(sawStepping);
    // Taken before the run, since the wall reference is no longer valid after it.
    ObjectRef wallRef(wall);
    Frames(20);
    EXPECT_FALSE(sawStepping);
    EXPECT_FALSE(wallRef);
    ASSERT_NE(physics.OverlapPoint({10, 10}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({10, 10})->gameObject().name, "Spawned");
    EXPECT_NEAR(mover.Position().x, -10.0f, 1e-4f);
    EXPECT_EQ(physics.OverlapPoint({-10, 0})->gameObject().name, "Mover");
}

TEST_F(PhysicsContacts, SameSceneGivesSameOrder) {
    // Each run builds its own clock, engine and world instead of using the fixture's, so nothing
    // from the first run can affect the second. The clock is declared first because the engine
    // holds a pointer to it and must be destroyed before it.
    auto run = [](Lines& out) {
        ManualClock clock;
        Engine engine(EngineConfig{.clock = &clock});
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        for (int i = 0; i < 6; ++i) {
            GameObject& o = engine.CreateObject("Tile" + std::to_string(i));
            // Two rows of three: x runs over -1, 0, 1 and y is 2 or 3. Tile 4, for example, lands
            // at (0, 3).
            o.SetPosition({float(i % 3) - 1, float(i / 3) + 2, 0});
            o.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
            o.AddComponent<ContactLog>(out);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& o = engine.CreateObject("Shot" + std::to_string(i));
            o.SetPosition({float(i) - 1, 0, 0});
            // The sideways speeds 0, 0.5 and 1 give each shot a different path, so the contacts
            // are not all alike.
            o.AddComponent<Rigidbody2D>().SetVelocity({0.5f * float(i), 17});
            o.AddComponent<CircleCollider2D>(0.15f);
            // Tiles and shots write to the same list, so the comparison covers the order between
            // objects as well as within one.
            o.AddComponent<ContactLog>(out);
        }
        for (int f = 0; f < 30; ++f) {
            clock.Advance(1.0 / 60.0);
            engine.Frame();
        }
    };
    Lines first, second;
    run(first);
    run(second);
    // Two empty logs would also be equal, so the scene must have produced contacts for the
    // comparison to mean anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace iv::test
