// Cost of one physics step of a busy battlefield, and of a batch of box queries over it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace iv;

// 700 static tiles on a 26 x 26 field, 10 tanks (1.9 x 1.9, four sensor detectors each) and 12
// small bullets, all moving.
struct Battlefield {
    ManualClock clock;
    Engine engine{EngineConfig{.clock = &clock}};
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody2D*> tanks;
    std::vector<Rigidbody2D*> bullets;
    std::vector<Vec3> bulletStarts;
    int steps = 0;

    Battlefield() {
        PhysicsLayers layers;
        layers.SetName(8, "Tile");
        layers.SetName(9, "Tank");
        layers.SetName(10, "Bullet");
        physics = &engine.AddSystem(std::make_unique<PhysicsWorld>(layers));
        // A border of 1 x 1 blocks round the 26 x 26 field, then brick walls of four 0.5 x 0.5
        // pieces each in rows with lanes between them, until 700 static colliders stand.
        int tiles = 0;
        for (int k = -1; k <= 26; ++k)
            for (Vec2 cell : {Vec2{float(k), -1}, Vec2{float(k), 26}, Vec2{-1, float(k)}, Vec2{26, float(k)}}) {
                if ((cell.x == -1 || cell.x == 26) && (k == -1 || k == 26)) continue;  // corners once
                Tile({cell.x - 12.5f, 12.5f - cell.y, 0}, {1, 1});
                ++tiles;
            }
        for (int row = 1; row < 26 && tiles < 700; row += 2)
            for (int column = 0; column < 26 && tiles < 700; ++column) {
                if (column % 4 == 1 || column % 4 == 2) continue;
                for (Vec2 piece :
                     {Vec2{-0.25f, 0.25f}, Vec2{0.25f, 0.25f}, Vec2{-0.25f, -0.25f}, Vec2{0.25f, -0.25f}}) {
                    Tile({float(column) - 12.5f + piece.x, 12.5f - float(row) + piece.y, 0}, {0.5f, 0.5f});
                    ++tiles;
                }
            }
        // Tanks and bullets start in the two-wide lanes between the brick columns.
        for (int t = 0; t < 10; ++t)
            Tank({float(t % 5) * 4.0f - 11.0f + (t < 5 ? 0.0f : 4.0f), t < 5 ? 8.0f : -8.0f, 0}, t);
        for (int b = 0; b < 12; ++b) Bullet({float(b % 6) * 4.0f - 11.0f, b < 6 ? 3.0f : -3.0f, 0});
    }

    void Tile(Vec3 at, Vec2 size) {
        GameObject& o = engine.CreateObject("Block");
        o.SetPosition(at);
        o.layer = 8;
        o.AddComponent<BoxCollider2D>(size);
    }

    void Tank(Vec3 at, int index) {
        GameObject& o = engine.CreateObject("NPC");
        o.SetPosition(at);
        o.layer = 9;
        auto& rb = o.AddComponent<Rigidbody2D>();
        o.AddComponent<BoxCollider2D>(Vec2{1.9f, 1.9f});
        const Vec2 sides[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        for (Vec2 side : sides) {
            GameObject& d = engine.CreateObject("Detector", &o);
            Vec2 size = side.x == 0 ? Vec2{1.8f, 0.1f} : Vec2{0.1f, 1.8f};
            d.AddComponent<BoxCollider2D>(size, side * 1.0f, true);
        }
        rb.SetVelocity(index % 2 ? Vec2{3.8f, 0} : Vec2{0, -3.8f});
        tanks.push_back(&rb);
    }

    void Bullet(Vec3 at) {
        GameObject& o = engine.CreateObject("Bullet_NPC");
        o.SetPosition(at);
        o.layer = 10;
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetBullet(true);
        o.AddComponent<BoxCollider2D>(Vec2{0.3f, 0.3f});
        bullets.push_back(&rb);
        bulletStarts.push_back(at);
    }

    // Keeps everything moving: tanks turn back, bullets start again from their muzzles.
    void Step() {
        if (++steps % 25 == 0) {
            for (Rigidbody2D* tank : tanks) tank->SetVelocity(tank->Velocity() * -1.0f);
            for (size_t i = 0; i < bullets.size(); ++i) {
                bullets[i]->gameObject().SetPosition(bulletStarts[i]);
                bullets[i]->SetVelocity(i % 2 ? Vec2{0, 25.5f} : Vec2{17, 0});
            }
        }
        physics->FixedStep(0.02);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battlefield field;
    for (int i = 0; i < 100; ++i) field.Step();  // past the first contacts
    for (auto _ : state) field.Step();
    state.counters["colliders"] = double(field.physics->ColliderCount());
    state.counters["bodies"] = double(field.physics->BodyCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BoxQueries1000(benchmark::State& state) {
    Battlefield field;
    field.Step();
    const uint32_t mask = field.physics->LayerMask("Tile");
    std::vector<Collider2D*> results;
    for (auto _ : state) {
        int found = 0;
        for (int q = 0; q < 1000; ++q) {
            Vec2 centre{float(q % 26) - 12.5f, float((q / 26) % 26) - 12.5f};
            found += field.physics->OverlapBox(centre, {1, 1}, 0, QueryFilter::Layers(mask), results);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BoxQueries1000)->Unit(benchmark::kMicrosecond);

}  // namespace
