// A small engine with a physics world on a manual clock, plus builders for the shapes the tests
// use and a component that writes down the physics callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Clock.h"

namespace iv::test {

// Lines like "Bullet enter Wall", shared by every recorder of a test so the order is global.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& lines) : lines(lines) {}
    void OnCollisionEnter2D(const Collision2D& c) override { Write("enter", c.gameObject->name); }
    void OnCollisionExit2D(const Collision2D& c) override { Write("exit", c.gameObject->name); }
    void OnTriggerEnter2D(Collider2D& other) override { Write("trigger-enter", other.gameObject().name); }
    void OnTriggerExit2D(Collider2D& other) override { Write("trigger-exit", other.gameObject().name); }

private:
    void Write(const char* what, const std::string& other) { lines.push_back(name() + " " + what + " " + other); }
    std::vector<std::string>& lines;
};

// Holds a velocity every frame, the way the game's tanks are driven.
class VelocityDriver : public Component {
public:
    explicit VelocityDriver(Vec2 velocity) : velocity(velocity) {}
    void Update() override {
        if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity(velocity);
    }
    Vec2 velocity;
};

inline PhysicsLayers TestLayers() {
    PhysicsLayers layers;
    layers.SetName(8, "Tile");
    layers.SetName(9, "Player");
    layers.SetName(10, "Bullet");
    layers.SetName(11, "Ghost");
    layers.SetCollision("Ghost", "Player", false);
    layers.SetCollision("Ghost", "Tile", false);
    return layers;
}

class PhysicsFixture : public ::testing::Test {
protected:
    ManualClock clock;
    Engine engine{EngineConfig{.clock = &clock}};
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>(TestLayers()));
    std::vector<std::string> log;

    int Layer(const char* name) const { return physics.Layers().NameToLayer(name); }

    // A plain collider (its own static body), placed before it wakes.
    GameObject& Tile(const std::string& name, Vec3 position, Vec2 size = {1, 1}, int layer = 0, bool trigger = false,
                     GameObject* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent);
        o.SetPosition(position);
        o.layer = layer;
        o.AddComponent<BoxCollider2D>(size, Vec2{}, trigger);
        return o;
    }

    // A body with one box collider.
    GameObject& Body(const std::string& name, Vec3 position, Vec2 size, BodyType type = BodyType::Dynamic,
                     int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.SetPosition(position);
        o.layer = layer;
        o.AddComponent<Rigidbody2D>(type);
        o.AddComponent<BoxCollider2D>(size);
        return o;
    }

    ContactLog& Record(GameObject& o) { return o.AddComponent<ContactLog>(log); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 60.0);
            engine.Frame();
        }
    }

    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> out;
        for (auto* c : colliders) out.push_back(c->gameObject().name);
        return out;
    }
};

}  // namespace iv::test
