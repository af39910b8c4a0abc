// Bodies driven by velocity against walls and gaps, fast shots, teleports and write-back.
#include "PhysicsFixture.h"

namespace iv::test {
namespace {

class PhysicsMotion : public PhysicsFixture {
protected:
    // Two columns of 1 x 1 tiles from y = 3 to y = 9, leaving a gap of `gap` units centred on x = 0.
    void Corridor(float gap) {
        for (int row = 3; row <= 9; ++row) {
            Tile("WallL" + std::to_string(row), {-gap / 2 - 0.5f, float(row), 0});
            Tile("WallR" + std::to_string(row), {gap / 2 + 0.5f, float(row), 0});
        }
    }
};

struct GapCase {
    float tankSize;
    float gap;
    bool passes;
};
// The test list names each case ("Tank1_9Gap2_0Passes"), not its bytes.
std::string GapName(const GapCase& c) {
    auto number = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s += '0';
        for (char& ch : s)
            if (ch == '.') ch = '_';
        return s;
    };
    return "Tank" + number(c.tankSize) + "Gap" + number(c.gap) + (c.passes ? "Passes" : "Stops");
}
void PrintTo(const GapCase& c, std::ostream* out) { *out << GapName(c); }

class PhysicsGap : public PhysicsMotion, public ::testing::WithParamInterface<GapCase> {};

TEST_P(PhysicsGap, VelocityDrivenBoxThroughGap) {
    const GapCase c = GetParam();
    Corridor(c.gap);
    GameObject& tank = Body("Tank", {0, 0, 0}, {c.tankSize, c.tankSize});
    tank.AddComponent<VelocityDriver>(Vec2{0, 5.7f});
    Frames(180);
    if (c.passes) {
        EXPECT_GT(tank.Position().y, 12.0f);
        EXPECT_NEAR(tank.Position().x, 0.0f, 1e-3f);
    } else {
        // Held at the mouth of the corridor: its top edge at the first tile row's lower face.
        EXPECT_LT(tank.Position().y, 2.5f - c.tankSize / 2 + 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhysicsGap,
                         ::testing::Values(GapCase{1.9f, 2.0f, true},    // the tank passes a two-cell gap
                                           GapCase{1.9f, 1.0f, false},   // but not a one-cell gap
                                           GapCase{2.0f, 2.0f, false}),  // why tanks are not 2 x 2: the skin jams it
                         [](const ::testing::TestParamInfo<GapCase>& info) { return GapName(info.param); });

TEST_F(PhysicsMotion, VelocityDrivenBoxStopsAtWall) {
    for (int column = -3; column <= 3; ++column) Tile("Wall" + std::to_string(column), {float(column), 5, 0});
    struct Case {
        float speed;
    } cases[] = {{5.7f}, {7.6f}, {25.5f}};
    for (auto c : cases) {
        GameObject& tank = Body("Tank", {0, 0, 0}, {1.9f, 1.9f});
        tank.AddComponent<VelocityDriver>(Vec2{0, c.speed});
        float highest = 0;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            highest = std::max(highest, tank.Position().y);
        }
        // The wall's lower face is at 4.5; Box2D keeps the shapes within their 0.01 skins.
        EXPECT_NEAR(tank.Position().y, 4.5f - 0.95f, 0.03f) << "speed " << c.speed;
        EXPECT_LT(highest, 4.5f - 0.95f + 0.03f) << "speed " << c.speed;
        engine.DestroyImmediate(tank);
    }
}

TEST_F(PhysicsMotion, FastSmallBulletDoesNotTunnelThroughBrickPiece) {
    // 0.3 units at 25.5 units/s covers 0.51 units per step, more than the 0.5 piece is deep.
    // Several start phases, against a static piece and a moving one.
    for (BodyType pieceType : {BodyType::Static, BodyType::Dynamic}) {
        for (int phase = 0; phase < 10; ++phase) {
            log.clear();
            GameObject& piece = pieceType == BodyType::Static ? Tile("Piece", {0, 0, 0}, {0.5f, 0.5f})
                                                              : Body("Piece", {0, 0, 0}, {0.5f, 0.5f}, pieceType);
            GameObject& bullet = Body("Bullet", {-3.0f - 0.051f * phase, 0, 0}, {0.3f, 0.3f});
            bullet.GetComponent<Rigidbody2D>()->SetBullet(true);
            bullet.GetComponent<Rigidbody2D>()->SetVelocity({25.5f, 0});
            Record(bullet);
            float furthest = -10;
            for (int i = 0; i < 30; ++i) {
                Frames(1);
                furthest = std::max(furthest, bullet.Position().x + 0.15f);
            }
            // Never beyond the piece's front face (the piece itself may be pushed along).
            EXPECT_LT(furthest, piece.Position().x - 0.25f + 0.03f) << "phase " << phase;
            EXPECT_EQ(log, std::vector<std::string>({"Bullet enter Piece"})) << "phase " << phase;
            engine.DestroyImmediate(bullet);
            engine.DestroyImmediate(piece);
        }
    }
}

TEST_F(PhysicsMotion, TeleportedBodyFollowsItsObject) {
    GameObject& mover = Body("Mover", {0, 0, 0.5f}, {1, 1});
    mover.GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    Frames(30);
    EXPECT_NEAR(mover.Position().x, 1.5f, 0.02f);  // 25 steps of 0.02 s at 3 units/s
    EXPECT_EQ(mover.Position().z, 0.5f);           // write-back keeps the depth

    mover.SetPosition({20, 20, 0.5f});
    Frames(30);
    EXPECT_NEAR(mover.Position().x, 21.5f, 0.02f);
    EXPECT_NEAR(mover.Position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(mover.GetComponent<Rigidbody2D>()->Velocity().x, 3.0f, 1e-4f);

    // The teleported body blocks and is blocked where it now is.
    Tile("Wall", {24, 20, 0});
    Frames(120);
    EXPECT_NEAR(mover.Position().x, 23.5f - 0.5f, 0.03f);
}

TEST_F(PhysicsMotion, MovedParentTakesItsTileCollidersAlong) {
    GameObject& world = engine.CreateObject("World");
    Tile("Block", {0, 0, 0}, {1, 1}, 0, false, &world);
    world.SetPosition({0.5f, 0.5f, 0});
    EXPECT_EQ(physics.OverlapPoint({0.9f, 0.9f})->gameObject().name, "Block");
    EXPECT_EQ(physics.OverlapPoint({-0.2f, -0.2f}), nullptr);

    GameObject& mover = Body("Mover", {-3, 0.5f, 0}, {0.9f, 0.9f});
    mover.AddComponent<VelocityDriver>(Vec2{4, 0});
    Frames(90);
    EXPECT_NEAR(mover.Position().x, 0.0f - 0.45f, 0.03f);
}

TEST_F(PhysicsMotion, CompoundBodyCarriesChildColliders) {
    GameObject& tank = Body("Tank", {0, 0, 0}, {1.9f, 1.9f});
    GameObject& front = engine.CreateObject("Front", &tank);
    front.SetLocalPosition({0, 1.0f, 0});
    auto& detector = front.AddComponent<BoxCollider2D>(Vec2{1.8f, 0.1f}, Vec2{}, true);
    EXPECT_EQ(detector.attachedRigidbody(), tank.GetComponent<Rigidbody2D>());
    tank.AddComponent<VelocityDriver>(Vec2{0, 5});
    Frames(60);
    float y = tank.Position().y;
    EXPECT_GT(y, 4.0f);
    EXPECT_TRUE(detector.OverlapPoint({0, y + 1.0f}));
    EXPECT_FALSE(detector.OverlapPoint({0, 1.0f}));
    EXPECT_EQ(physics.BodyCount(), 1u);  // the child has no body of its own
}

}  // namespace
}  // namespace iv::test
