// Probes: triggers the world tests itself instead of keeping Box2D contacts for them. Each story
// is played twice, in two fresh worlds, once with sensor fixtures and once with probes: both must
// hear the same entries and exits in the same frames and end with every body at the same place,
// to the last bit.
#include <box2d/box2d.h>

#include <cstring>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/OverlapQuery.h"

namespace iv::test {
namespace {

using Lines = std::vector<std::string>;

// One world of the story.
struct Stage {
    ManualClock clock;
    Engine engine{EngineConfig{.clock = &clock}};
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>(TestLayers()));
    std::vector<std::string> log;
    bool probes = false;

    int Layer(const char* name) const { return physics.Layers().NameToLayer(name); }
    GameObject& Box(const std::string& name, Vec3 at, Vec2 size, int layer, bool trigger = false) {
        GameObject& o = engine.CreateObject(name);
        o.SetPosition(at);
        o.layer = layer;
        o.AddComponent<BoxCollider2D>(size, Vec2{}, trigger);
        return o;
    }
    // A tank-like body with a thin trigger just ahead of it (the game's barrier detectors).
    GameObject& Tank(const std::string& name, Vec3 at, Vec2 velocity, int bodyLayer, int eyeLayer,
                     BodyType type = BodyType::Dynamic) {
        GameObject& t = engine.CreateObject(name);
        t.SetPosition(at);
        t.layer = bodyLayer;
        t.AddComponent<Rigidbody2D>(type);
        t.AddComponent<BoxCollider2D>(Vec2{1.9f, 1.9f});
        t.AddComponent<VelocityDriver>(velocity);
        GameObject& eye = engine.CreateObject(name + "Eye", &t);
        eye.layer = eyeLayer;
        const bool across = velocity.x != 0 || velocity.y == 0;
        const float ahead = (across ? velocity.x : velocity.y) < 0 ? -1.11f : 1.11f;
        eye.AddComponent<BoxCollider2D>(across ? Vec2{0.3f, 1.8f} : Vec2{1.8f, 0.3f},
                                        across ? Vec2{ahead, 0} : Vec2{0, ahead}, true)
            .SetProbe(probes);
        eye.AddComponent<ContactLog>(log);
        return t;
    }
    GameObject& EyeOf(GameObject& tank) { return *tank.Children().front(); }
};

struct Story {
    const char* name;
    // Builds the scene and returns what to do before each frame.
    std::function<std::function<void(int)>(Stage&)> build;
};

Lines Play(const Story& story, bool probes, int frames) {
    Stage s;
    s.probes = probes;
    auto before = story.build(s);
    Lines out;
    for (int i = 0; i < frames; ++i) {
        s.log.clear();
        before(i);
        s.clock.Advance(1.0 / 60.0);
        s.engine.Frame();
        for (const std::string& line : s.log) out.push_back(std::to_string(i) + " " + line);
    }
    for (Rigidbody2D* rb : s.physics.Bodies()) {
        const Vec2 p = rb->BodyPosition();
        uint32_t x, y;
        std::memcpy(&x, &p.x, 4);
        std::memcpy(&y, &p.y, 4);
        out.push_back(rb->gameObject().name + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    return out;
}

const Story kStories[] = {
    {"DrivesPastWallsAndThroughATrigger",
     [](Stage& s) {
         // The body passes everything (Ghost); its eye sees the tiles, not what lies on Ghost.
         // The walls beside its way lie from inside the eye to just beyond the reach of the two
         // shapes' skins (0.02), where Box2D's own test decides.
         const float gaps[] = {-0.05f, 0, 0.019f, 0.0199999f, 0.02f, 0.0200005f, 0.021f};
         for (int i = 0; i < 7; ++i)
             s.Box("Wall" + std::to_string(i), {2 + 0.9f * i, 0.9f + 0.25f + gaps[i], 0}, {0.5f, 0.5f},
                   s.Layer("Tile"));
         s.Box("Hidden", {6, 0, 0}, {0.5f, 0.5f}, s.Layer("Ghost"));
         s.Box("Grass", {8, 0, 0}, {1, 1}, s.Layer("Tile"), true);
         s.Tank("Tank", {0, 0, 0}, {5.7f, 0}, s.Layer("Ghost"), s.Layer("Player"));
         return [](int) {};
     }},
    {"SpawnsStillThenDrivesIntoAWall",
     [](Stage& s) {
         // Born kinematic on a tile it may not meet (kinematic against static), then made dynamic:
         // Box2D finds the pair a step late unless something asked it to look sooner.
         s.Box("Under", {1.2f, 0, 0}, {0.5f, 0.5f}, s.Layer("Tile"));
         s.Box("Wall", {4, 0, 0}, {1, 1}, s.Layer("Tile"));
         GameObject& t =
             s.Tank("Tank", {0, 0, 0}, {5.7f, 0}, s.Layer("Player"), s.Layer("Player"), BodyType::Kinematic);
         auto* rb = t.GetComponent<Rigidbody2D>();
         auto* driver = t.GetComponent<VelocityDriver>();
         return [&s, rb, driver](int frame) {
             driver->velocity = frame < 20 ? Vec2{0, 0} : Vec2{5.7f, 0};
             if (frame == 20) rb->SetBodyType(BodyType::Dynamic);
             if (frame == 40) rb->SetBodyType(BodyType::Kinematic);
             if (frame == 44) {
                 rb->SetBodyType(BodyType::Dynamic);
                 // A new fixture in the same frame: Box2D looks for pairs at the step's start.
                 s.Box("Late", {-3, 5, 0}, {0.5f, 0.5f}, s.Layer("Tile"));
             }
         };
     }},
    {"LayersChangeAndWallsGo",
     [](Stage& s) {
         GameObject& a = s.Box("A", {2.5f, 0.6f, 0}, {0.5f, 0.5f}, s.Layer("Ghost"));
         GameObject& b = s.Box("B", {2.5f, -0.6f, 0}, {0.5f, 0.5f}, s.Layer("Tile"));
         GameObject& c = s.Box("C", {5, 0, 0}, {0.5f, 0.5f}, s.Layer("Tile"));
         GameObject& t = s.Tank("Tank", {0, 0, 0}, {0, 0}, s.Layer("Ghost"), s.Layer("Player"));
         return [&s, &a, &b, &c, &t](int frame) {
             if (frame == 1) t.SetPosition({1.3f, 0, 0});  // the eye now reaches A and B
             if (frame == 5) a.layer = s.Layer("Tile");    // A counts from a step later
             if (frame == 9) b.layer = s.Layer("Ghost");   // B ends at once
             if (frame == 11) b.layer = s.Layer("Tile");
             if (frame == 12) s.engine.Destroy(b);
             if (frame == 14) s.engine.Destroy(a);
             if (frame == 16) s.EyeOf(t).SetActive(false);
             if (frame == 18) {
                 s.EyeOf(t).SetActive(true);
                 t.GetComponent<VelocityDriver>()->velocity = {3, 0};
             }
             if (frame == 30) c.GetComponent<BoxCollider2D>()->SetEnabled(false);
             if (frame == 33) c.GetComponent<BoxCollider2D>()->SetEnabled(true);
         };
     }},
    {"TwoTanksMeetEyeToEye",
     [](Stage& s) {
         // The eyes see each other (two triggers) and the other tank; the bodies push each other,
         // and a shot strikes one of them: their weights decide where everything ends.
         const int player = s.Layer("Player");
         s.Tank("Left", {-4, 0, 0}, {5.7f, 0}, player, player);
         s.Tank("Right", {4, 0.3f, 0}, {-5.7f, 0}, player, player);
         s.Box("Bonus", {0, 3, 0}, {1, 1}, player, true);
         GameObject& shot = s.engine.CreateObject("Shot");
         shot.SetPosition({-1, 8, 0});
         shot.AddComponent<Rigidbody2D>(BodyType::Dynamic).SetBullet(true);
         shot.AddComponent<BoxCollider2D>(Vec2{0.3f, 0.3f});
         shot.AddComponent<VelocityDriver>(Vec2{0, -25.5f});
         return [](int) {};
     }},
};

class ProbeStories : public ::testing::TestWithParam<Story> {};

TEST_P(ProbeStories, HearWhatSensorsHear) {
    const Lines sensors = Play(GetParam(), false, 90);
    const Lines probes = Play(GetParam(), true, 90);
    EXPECT_EQ(probes, sensors);
    // The story heard something besides the bodies' places.
    size_t heard = 0;
    for (const std::string& line : sensors) heard += line.find("trigger-") != std::string::npos;
    EXPECT_GE(heard, 2u);
}

INSTANTIATE_TEST_SUITE_P(Physics, ProbeStories, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<Story>& info) { return std::string(info.param.name); });

class PhysicsProbe : public PhysicsFixture {};

TEST_F(PhysicsProbe, IsFoundByQueriesAndWeighsAsItsSensorDid) {
    GameObject& t = Body("Tank", {0, 0, 0}, {1.9f, 1.9f});
    GameObject& eye = engine.CreateObject("Eye", &t);
    auto& collider = eye.AddComponent<BoxCollider2D>(Vec2{1.8f, 0.3f}, Vec2{0, 1.11f}, true);
    const b2Body* body = physics.Box2DWorld().GetBodyList();
    const float sensorMass = body->GetMass();
    collider.SetProbe(true);
    EXPECT_TRUE(collider.isTrigger());
    EXPECT_TRUE(collider.IsInWorld());
    EXPECT_EQ(body->GetMass(), sensorMass);
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 1.11f})), Lines({"Eye"}));
    Tile("Wall", {0, 1.5f, 0}, {1, 0.5f});
    std::vector<Collider2D*> found;
    EXPECT_EQ(collider.Overlap(QueryFilter{}, found), 1);
    EXPECT_EQ(Names(found), Lines({"Wall"}));
    // Box2D itself keeps no contact for it.
    Frames(3);
    for (const b2Contact* c = physics.Box2DWorld().GetContactList(); c; c = c->GetNext())
        EXPECT_FALSE(c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor());
}

}  // namespace
}  // namespace iv::test

namespace iv::test {
namespace {

// OverlapQuery::Meet decides boxes on the axes from their gaps: it must say what Box2D's own
// test says, right up to the limit (both skins, 0.02, or nothing for Area), where rounding
// decides; a shape that is not such a box goes to Box2D.
TEST(OverlapMeet, SaysWhatBox2DSaysAroundTheLimit) {
    struct Case {
        const char* name;
        Vec2 direction;  // where the second box lies from the first
        float turn;      // of the second box, in radians
        OverlapQuery::Contact contact;
        float limit;
    };
    const Case cases[] = {
        {"right", {1, 0}, 0, OverlapQuery::Contact::Skin, 0.02f},
        {"below", {0, -1}, 0, OverlapQuery::Contact::Skin, 0.02f},
        {"corner", {1, 1}, 0, OverlapQuery::Contact::Skin, 0.02f},
        {"turned", {1, 0}, 0.3f, OverlapQuery::Contact::Skin, 0.02f},
        {"area right", {1, 0}, 0, OverlapQuery::Contact::Area, 0},
        {"area corner", {-1, 1}, 0, OverlapQuery::Contact::Area, 0},
    };
    const b2Vec2 at(12.25f, -20.75f);  // where a field's numbers are
    b2PolygonShape a, b;
    a.SetAsBox(0.9f, 0.15f);
    b.SetAsBox(0.25f, 0.25f);
    const b2Transform xa(at, b2Rot(0));
    for (const Case& c : cases) {
        b2PolygonShape core = b;
        if (c.contact == OverlapQuery::Contact::Area) core.m_radius = 0;
        int meets = 0, steps = 0;
        for (int k = -400; k <= 400; ++k) {
            // Gaps around the limit, finest near it, and a few far from it.
            const float gap = c.limit + (std::abs(k) < 300 ? 1e-7f * k : 1e-3f * (k > 0 ? k - 299 : k + 299));
            const float dx = c.direction.x == 0 ? 0 : c.direction.x * (0.9f + 0.25f + gap);
            const float dy = c.direction.y == 0 ? 0 : c.direction.y * (0.15f + 0.25f + gap);
            const b2Transform xb(at + b2Vec2(dx, dy), b2Rot(c.turn));
            const bool box2d = b2TestOverlap(&a, 0, &core, 0, xa, xb);
            const bool ours = OverlapQuery::Meet(a, xa, b, xb, c.contact);
            EXPECT_EQ(ours, box2d) << c.name << " gap " << gap;
            meets += box2d;
            ++steps;
        }
        // Both sides of the limit were asked about.
        EXPECT_GT(meets, 0) << c.name;
        EXPECT_LT(meets, steps) << c.name;
    }
}

}  // namespace
}  // namespace iv::test
