// Bodies and colliders joining and leaving the world with their objects and components.
#include "PhysicsFixture.h"

namespace iv::test {
namespace {

// Fixture whose template gives each test a tank of one body and two colliders, one on the root and
// one on a child, so that joining and leaving can be checked by counts, by attachedRigidbody and
// by point queries.
class PhysicsLifecycle : public PhysicsFixture {
protected:
    void SetUp() override {
        // Collider before body, as a template may list them, plus a detector child.
        engine.RegisterTemplate("Tank", [](GameObject& root) {
            root.AddComponent<BoxCollider2D>(Vec2{1.9f, 1.9f});
            root.AddComponent<Rigidbody2D>().SetVelocity({1, 0});
            GameObject& front = root.engine().CreateObject("Front", &root);
            // The strip spans y 0.95 to 1.05, starting where the root's 1.9 box ends, so a query
            // at (0, 1.0) can hit only this detector.
            front.AddComponent<BoxCollider2D>(Vec2{1.8f, 0.1f}, Vec2{0, 1.0f}, true);
        });
    }
};

TEST_F(PhysicsLifecycle, TemplateBodyTakesItsCollidersWhateverTheOrder) {
    GameObject* tank = engine.Instantiate("Tank", Vec3{5, 5, 0});
    ASSERT_NE(tank, nullptr);
    auto* rb = tank->GetComponent<Rigidbody2D>();
    EXPECT_EQ(tank->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    // The child has no Rigidbody2D, so its collider must find the one on its parent.
    EXPECT_EQ(tank->FindChild("Front")->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_EQ(physics.OverlapPoint({5, 5})->gameObject().name, "Tank(Clone)");
}

TEST_F(PhysicsLifecycle, DeactivatedObjectLeavesTheWorldAndComesBack) {
    GameObject* tank = engine.Instantiate("Tank", Vec3{0, 0, 0});
    // Thirty frames are 0.5 s, or 25 physics steps of 0.02 s, so at 1 unit/s the tank moves about
    // 0.5.
    Frames(30);
    float x = tank->Position().x;
    tank->SetActive(false);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(physics.OverlapPoint({x, 0}), nullptr);
    Frames(30);
    EXPECT_EQ(tank->Position().x, x);  // nothing moves it while away
    tank->SetActive(true);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    Frames(30);
    EXPECT_NEAR(tank->Position().x, x + 0.5f, 0.02f);  // still at its old velocity
}

TEST_F(PhysicsLifecycle, DisabledBodyLeavesItsCollidersAsStaticShapes) {
    GameObject* tank = engine.Instantiate("Tank", Vec3{0, 0, 0});
    auto* rb = tank->GetComponent<Rigidbody2D>();
    // Only the component goes off; the object stays active, so both colliders remain but belong to
    // no body.
    rb->SetEnabled(false);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_EQ(tank->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    Frames(30);
    EXPECT_EQ(tank->Position().x, 0.0f);
    EXPECT_NE(physics.OverlapPoint({0, 1.0f}), nullptr);  // the detector is still there
    rb->SetEnabled(true);
    EXPECT_EQ(tank->FindChild("Front")->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    Frames(30);
    // A full run would give about 0.5; the looser bound only shows that the body drives again with
    // its earlier velocity.
    EXPECT_GT(tank->Position().x, 0.4f);
}

TEST_F(PhysicsLifecycle, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
    GameObject* tank = engine.Instantiate("Tank", Vec3{0, 0, 0});
    // Destroy only marks the object, so queries in the same frame still find it; the removal
    // happens as the next Frames call runs.
    engine.Destroy(*tank);
    EXPECT_NE(physics.OverlapPoint({0, 0}), nullptr);  // still there this frame
    Frames(1);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
}

}  // namespace
}  // namespace iv::test
