// Overlap queries: point, box, circle and collider, with layer masks, depth ranges and order.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace iv::test {
namespace {

using NameList = std::vector<std::string>;

class PhysicsQueries : public PhysicsFixture {
protected:
    void SetUp() override {
        // A and B share an edge at x = 0.5; C is a trigger over A; D a circle to the right.
        Tile("C", {0, 0, 0.5f}, {1, 1}, 0, true);
        Tile("A", {0, 0, 0}, {1, 1}, Layer("Tile"));
        Tile("B", {1, 0, 1}, {1, 1}, Layer("Tile"));
        GameObject& d = engine.CreateObject("D");
        d.SetPosition({3, 0, -1});
        d.layer = Layer("Player");
        d.AddComponent<CircleCollider2D>(0.5f);
    }
};

struct QueryCase {
    const char* what;
    std::function<std::vector<Collider2D*>(PhysicsWorld&, uint32_t tile, uint32_t player)> run;
    NameList expected;
};

TEST_F(PhysicsQueries, TableOfQueries) {
    const float inf = PhysicsWorld::kNoDepth;
    const QueryCase cases[] = {
        {"point, all layers",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapPointAll({0, 0});
         },
         {"C", "A"}},
        {"point, tile layer",
         [](PhysicsWorld& p, uint32_t t, uint32_t) {
             return p.OverlapPointAll({0, 0}, t);
         },
         {"A"}},
        {"point on a shared edge",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapPointAll({0.5f, 0});
         },
         {"C", "A", "B"}},
        {"point, depth 1..1",
         [=](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapPointAll({0.5f, 0}, ~0u, 1, 1);
         },
         {"B"}},
        {"point, depth 0..0.5",
         [=](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapPointAll({0.5f, 0}, ~0u, 0, 0.5f);
         },
         {"C", "A"}},
        {"point, tile layer and depth up to 0",
         [=](PhysicsWorld& p, uint32_t t, uint32_t) {
             return p.OverlapPointAll({0.5f, 0}, t, -inf, 0);
         },
         {"A"}},
        {"point in empty space",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapPointAll({2, 0});
         },
         {}},
        {"box over the shared edge",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapBoxAll({0.5f, 0}, {1, 1}, 0);
         },
         {"C", "A", "B"}},
        {"box that only touches B's edge",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapBoxAll({0, 0}, {1, 1}, 0);
         },
         {"C", "A"}},
        {"long thin box, angle 0",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapBoxAll({2, 0}, {3, 0.1f}, 0);
         },
         {"B", "D"}},
        {"long thin box, angle 90",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapBoxAll({2, 0}, {3, 0.1f}, 90);
         },
         {}},
        {"box, player layer",
         [](PhysicsWorld& p, uint32_t, uint32_t pl) {
             return p.OverlapBoxAll({2, 0}, {3, 0.1f}, 0, pl);
         },
         {"D"}},
        {"circle, tile layer",
         [](PhysicsWorld& p, uint32_t t, uint32_t) {
             return p.OverlapCircleAll({0.5f, 0}, 0.3f, t);
         },
         {"A", "B"}},
        {"circle touching B and D only at their edges",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapCircleAll({2, 0}, 0.5f);
         },
         {}},
        {"circle reaching into B and D",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapCircleAll({2, 0}, 0.6f);
         },
         {"B", "D"}},
        {"circle, depth from 0 leaves D out",
         [](PhysicsWorld& p, uint32_t, uint32_t) {
             return p.OverlapCircleAll({2, 0}, 0.6f, ~0u, 0);
         },
         {"B"}},
        {"circle, player layer, depth up to -1",
         [=](PhysicsWorld& p, uint32_t, uint32_t pl) {
             return p.OverlapCircleAll({2, 0}, 0.6f, pl, -inf, -1);
         },
         {"D"}},
    };
    const uint32_t tile = physics.LayerMask("Tile"), player = physics.LayerMask("Player");
    for (const QueryCase& c : cases) EXPECT_EQ(Names(c.run(physics, tile, player)), c.expected) << c.what;

    // The single forms give the first of the same list.
    EXPECT_EQ(physics.OverlapPoint({0.5f, 0})->gameObject().name, "C");
    EXPECT_EQ(physics.OverlapPoint({0.5f, 0}, tile)->gameObject().name, "A");
    EXPECT_EQ(physics.OverlapBox({2, 0}, {3, 0.1f}, 0, player)->gameObject().name, "D");
    EXPECT_EQ(physics.OverlapCircle({2, 0}, 0.5f), nullptr);
    std::vector<Collider2D*> solid;
    EXPECT_EQ(physics.OverlapPoint({0, 0}, QueryFilter::SolidOnly(), solid), 1);
    EXPECT_EQ(Names(solid), NameList({"A"}));
}

TEST_F(PhysicsQueries, ResultsComeInCreationOrderWhateverThePlace) {
    // Created in a scrambled order over a row; the broad phase would hand them back in its own.
    std::vector<std::string> created;
    for (int i = 0; i < 40; ++i) {
        int column = (i * 17) % 40;
        std::string name = "T" + std::to_string(column);
        Tile(name, {float(column), 10, 0}, {1, 1});
        created.push_back(name);
    }
    EXPECT_EQ(Names(physics.OverlapBoxAll({19.5f, 10}, {40, 0.5f}, 0)), created);
    EXPECT_EQ(physics.OverlapBox({19.5f, 10}, {40, 0.5f}, 0)->gameObject().name, created.front());
}

TEST_F(PhysicsQueries, QueriesSeeTheWorldAsItIsNowWithoutAStep) {
    // Created, moved, re-layered and disabled since the last step.
    GameObject& fresh = Tile("Fresh", {5, 5, 0});
    EXPECT_EQ(physics.OverlapPoint({5, 5}), fresh.GetComponent<Collider2D>());
    fresh.SetPosition({7, 5, 0});
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({7, 5}), fresh.GetComponent<Collider2D>());
    EXPECT_EQ(physics.OverlapPoint({7, 5}, physics.LayerMask("Player")), nullptr);
    fresh.layer = Layer("Player");
    EXPECT_EQ(physics.OverlapPoint({7, 5}, physics.LayerMask("Player")), fresh.GetComponent<Collider2D>());
    fresh.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({7, 5}), nullptr);
    fresh.SetActive(false);
    fresh.GetComponent<Collider2D>()->SetEnabled(true);
    EXPECT_EQ(physics.OverlapPoint({7, 5}), nullptr);  // still inactive
    fresh.SetActive(true);
    EXPECT_EQ(physics.OverlapPoint({7, 5}), fresh.GetComponent<Collider2D>());

    // A moving body, teleported between steps.
    GameObject& mover = Body("Mover", {0, 8, 0}, {1, 1});
    mover.GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
    Frames(10);
    mover.SetPosition({-6, 8, 0});
    EXPECT_EQ(Names(physics.OverlapCircleAll({-6, 8}, 0.2f)), NameList({"Mover"}));
}

TEST_F(PhysicsQueries, ColliderOverlapFindsWhatTouchesADetector) {
    // A tank with a sensor in front, parked against a wall, with a trigger zone and a Ghost-layer
    // block over the same spot.
    GameObject& tank = Body("Tank", {0, -3, 0}, {1.9f, 1.9f});
    GameObject& front = engine.CreateObject("Front", &tank);
    auto& detector = front.AddComponent<BoxCollider2D>(Vec2{1.8f, 0.2f}, Vec2{0, 1.05f}, true);
    Tile("Wall", {0, -1.5f, 0}, {2, 1});
    Tile("Zone", {0, -1.9f, 0}, {0.5f, 0.5f}, 0, true);
    Tile("Spook", {0.5f, -1.9f, 0}, {0.5f, 0.5f}, Layer("Ghost"));
    tank.AddComponent<VelocityDriver>(Vec2{0, 3});
    Frames(30);

    std::vector<Collider2D*> found;
    EXPECT_EQ(detector.Overlap(QueryFilter::SolidOnly(), found), 2);
    EXPECT_EQ(Names(found), NameList({"Wall", "Spook"}));  // not the tank's own collider
    detector.Overlap(QueryFilter{}, found);
    EXPECT_EQ(Names(found), NameList({"Wall", "Zone", "Spook"}));
    detector.Overlap(QueryFilter::SolidOnly(physics.LayerMask("Default")), found);
    EXPECT_EQ(Names(found), NameList({"Wall"}));
    // Whether any is there, as the tank's sensor asks it, agrees with the full list.
    EXPECT_TRUE(detector.OverlapsAny(QueryFilter::SolidOnly()));
    EXPECT_TRUE(detector.OverlapsAny(QueryFilter::SolidOnly(physics.LayerMask("Default"))));
    EXPECT_FALSE(detector.OverlapsAny(QueryFilter::SolidOnly(physics.LayerMask("Tile"))));

    engine.Destroy(*engine.Find("Wall"));
    Frames(1);
    detector.Overlap(QueryFilter::SolidOnly(physics.LayerMask("Default")), found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(detector.OverlapsAny(QueryFilter::SolidOnly(physics.LayerMask("Default"))));
    EXPECT_TRUE(detector.OverlapsAny(QueryFilter::SolidOnly()));  // the Ghost block is still there
}

// A caller that maps a whole field from the colliders' boxes sees what box queries cell by cell
// would: tiles and the quarter pieces of bricks, one turned a right angle, one on a moving body,
// one shrunk, one disabled; edges that only touch a cell count for neither.
TEST_F(PhysicsQueries, ColliderBoxesMeetWhatBoxQueriesFind) {
    Tile("Brick", {4, 4, 0}, {1, 1}, Layer("Tile"));
    for (int q = 0; q < 3; ++q)
        Tile("Piece" + std::to_string(q), {5.75f + 0.5f * float(q % 2), 4.25f - 0.5f * float(q / 2), 0}, {0.5f, 0.5f},
             Layer("Tile"));
    Tile("Armour", {7, 5, 0}, {2, 1}, Layer("Tile")).SetLocalRotation(90);
    Tile("Shrunk", {4, 6, 0}, {1, 1}, Layer("Tile")).GetComponent<BoxCollider2D>()->SetSize({1, 0.5f});
    Tile("Off", {5, 6, 0}, {1, 1}, Layer("Tile")).GetComponent<Collider2D>()->SetEnabled(false);
    Tile("Zone", {6, 6, 0}, {1, 1}, Layer("Tile"), true);
    Body("Tank", {3, 3, 0}, {1.9f, 1.9f}, BodyType::Kinematic, Layer("Tile"))
        .GetComponent<Rigidbody2D>()
        ->SetVelocity({0.75f, 0});
    Frames(20);  // the tank has driven on a quarter unit

    const QueryFilter filter = QueryFilter::SolidOnly(physics.LayerMask("Tile"));
    std::vector<PhysicsWorld::ColliderBox> boxes;
    ASSERT_TRUE(physics.ColliderBoxes(filter, boxes));
    EXPECT_EQ(boxes.size(), 9u) << "these and A and B; not the disabled tile, the triggers or other layers";
    std::vector<Collider2D*> found;
    for (float size : {0.3f, 0.8f, 1.0f})
        for (float y = 1; y <= 8; y += 0.25f)
            for (float x = 1; x <= 9; x += 0.25f) {
                physics.OverlapBox({x, y}, {size, size}, 0, filter, found);
                NameList queried = Names(found), mapped;
                for (const auto& b : boxes)
                    if (b.min.x < x + size / 2 && b.max.x > x - size / 2 && b.min.y < y + size / 2 &&
                        b.max.y > y - size / 2)
                        mapped.push_back(b.collider->gameObject().name);
                std::sort(queried.begin(), queried.end());
                std::sort(mapped.begin(), mapped.end());
                ASSERT_EQ(mapped, queried) << "box " << size << " at " << x << ", " << y;
            }

    // A box turned off the axes is not its bounds: the caller must ask by query.
    Tile("Turned", {2, 7, 0}, {1, 1}, Layer("Tile")).SetLocalRotation(30);
    EXPECT_FALSE(physics.ColliderBoxes(filter, boxes));
    EXPECT_TRUE(boxes.empty());
}

// A field of static colliders, many more than one Box2D body holds: each still meets its
// neighbours (whichever body holds them), is found where it was moved to and not where it was,
// stops a body there, and is gone once removed, while the room it left is taken again. Rows of
// overlapping tiles, away from the fixture's own shapes.
TEST_F(PhysicsQueries, AFieldOfStaticCollidersBehavesAsOneColliderEach) {
    constexpr int kRow = 15, kTiles = 150;
    const auto at = [](int i) { return Vec2{-30 + 0.9f * float(i % kRow), -30 + 2.0f * float(i / kRow)}; };
    const auto name = [](const char* prefix, int i) { return prefix + std::to_string(i); };
    for (int i = 0; i < kTiles; ++i) Tile(name("T", i), {at(i).x, at(i).y, 0}, {1, 1});
    const size_t before = physics.ColliderCount();
    Frames(1);
    std::vector<Collider2D*> found;
    for (int i : {0, 1, 63, 64, 65, 127, 128, kTiles - 1}) {
        auto* own = engine.Find(name("T", i))->GetComponent<Collider2D>();
        own->Overlap(QueryFilter{}, found);
        std::vector<std::string> expected;
        if (i % kRow > 0) expected.push_back(name("T", i - 1));
        if (i % kRow < kRow - 1) expected.push_back(name("T", i + 1));
        EXPECT_EQ(Names(found), expected) << "T" << i;
        EXPECT_TRUE(own->OverlapsAny(QueryFilter{})) << "T" << i;
    }

    GameObject& moved = *engine.Find("T70");
    moved.SetPosition({-30, -6, 0});
    EXPECT_EQ(Names(physics.OverlapBoxAll({-30, -6}, {0.5f, 0.5f}, 0)), NameList({"T70"}));
    EXPECT_EQ(Names(physics.OverlapBoxAll(at(70), {0.5f, 0.5f}, 0)), NameList({}));
    GameObject& ball = Body("Ball", {-30, -3, 0}, {0.5f, 0.5f});
    ball.AddComponent<ContactLog>(log);
    ball.AddComponent<VelocityDriver>(Vec2{0, -5});
    Frames(60);
    EXPECT_EQ(log, NameList({"Ball enter T70"}));
    EXPECT_NEAR(ball.Position().y, -5.25f, 0.05f) << "stopped on the moved tile";

    for (int i = 0; i < kTiles; i += 2) engine.Destroy(*engine.Find(name("T", i)));
    Frames(1);
    EXPECT_EQ(physics.ColliderCount(), before - kTiles / 2 + 1);
    EXPECT_EQ(Names(physics.OverlapBoxAll(at(64), {0.5f, 0.5f}, 0)), NameList({}));
    for (int i = 0; i < kTiles; i += 2) Tile(name("N", i), {at(i).x, at(i).y + 1, 0}, {1, 0.5f});
    Frames(1);
    EXPECT_EQ(Names(physics.OverlapBoxAll({at(64).x, at(64).y + 1}, {0.5f, 0.4f}, 0)), NameList({"N64"}));
    EXPECT_EQ(Names(physics.OverlapBoxAll(at(65), {0.5f, 0.5f}, 0)), NameList({"T65"}));
}

// Static colliders of every size and place are found where they are and only there: far off
// the field, wider than the cells the world files tiles by, across a cell's edge, and after the
// files grew around a tile placed far from the first.
TEST_F(PhysicsQueries, StaticCollidersAreFoundWhereverAndHoweverLarge) {
    struct Case {
        const char* name;
        Vec2 centre, size;
    };
    const Case cases[] = {
        {"Small", {20.5f, 20.5f}, {0.5f, 0.5f}},
        {"OnCellEdges", {22, -23}, {1, 1}},
        {"Wide", {-5, 10}, {30, 1}},
        {"Tall", {40, -20}, {0.5f, 12}},
        {"FarOff", {5e4f, -5e4f}, {1, 1}},
        {"FarNegative", {-900, -700}, {2, 2}},
        {"Thin", {7.3f, 7.7f}, {0.01f, 0.01f}},
    };
    for (const Case& c : cases) Tile(c.name, {c.centre.x, c.centre.y, 0}, c.size);
    for (const Case& c : cases) {
        const Vec2 h = c.size * 0.5f;
        for (Vec2 inside : {Vec2{0, 0}, Vec2{h.x * 0.9f, h.y * 0.9f}, Vec2{-h.x * 0.9f, -h.y * 0.9f}})
            EXPECT_EQ(Names(physics.OverlapPointAll(c.centre + inside)), NameList({c.name})) << c.name;
        for (Vec2 outside : {Vec2{h.x + 0.1f, 0}, Vec2{0, -h.y - 0.1f}})
            EXPECT_EQ(Names(physics.OverlapPointAll(c.centre + outside)), NameList({})) << c.name;
        EXPECT_EQ(Names(physics.OverlapBoxAll(c.centre, c.size, 0)), NameList({c.name})) << c.name;
    }
    engine.Destroy(*engine.Find("Wide"));
    engine.Destroy(*engine.Find("FarOff"));
    Frames(1);
    EXPECT_EQ(Names(physics.OverlapPointAll({-5, 10})), NameList({}));
    EXPECT_EQ(Names(physics.OverlapPointAll({5e4f, -5e4f})), NameList({}));
    EXPECT_EQ(Names(physics.OverlapPointAll({22, -23})), NameList({"OnCellEdges"}));
}

}  // namespace
}  // namespace iv::test
