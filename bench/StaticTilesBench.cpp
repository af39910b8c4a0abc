// What a field full of tiles costs a frame. Two battles of the same stage and the same six
// enemies, level 106 (one of the emptiest fields) and level 122 (one of the fullest), each from
// its sixth second, their frames timed in turn in one loop so that a busy machine slows both
// alike; a battle that ends is replaced by the next seed's. Reported: each level's median frame,
// their ratio (the goal: 122 at most 1.2 x 106) and the colliders of each field.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "game/GameSession.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace iv::bench {
namespace {

using Stopwatch = std::chrono::steady_clock;
constexpr double kFromSeconds = 6;
constexpr int kFramesPerRound = 240;

// A battle of `level` under way at its sixth second, from `seed` on, skipping those already over.
std::unique_ptr<BenchGame> BattleUnderWay(int level, uint64_t& seed) {
    for (int tries = 0; tries < 50; ++tries) {
        auto game = std::make_unique<BenchGame>(level, seed++);
        if (!game->ok()) return game;
        game->RunUntil(kFromSeconds);
        if (game->Fought()) return game;
    }
    return nullptr;
}

// Not inlined, so a profiler can be pointed at one level's timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*FrameOfLevel*').
// (Each counts its calls, so the linker cannot fold the two into one.)
int framesOf106 = 0, framesOf122 = 0;
[[gnu::noinline]] void FrameOfLevel106(BenchGame& game) {
    ++framesOf106;
    game.Frame();
}
[[gnu::noinline]] void FrameOfLevel122(BenchGame& game) {
    ++framesOf122;
    game.Frame();
}

struct Side {
    explicit Side(int of) : level(of) {}
    int level;
    uint64_t seed = 1;
    std::unique_ptr<BenchGame> game;
    int left = 0;
    std::vector<double> frames;
    double colliders = 0;

    bool Ready() {
        if (left > 0 && game && game->Fought()) return true;
        game.reset();
        game = BattleUnderWay(level, seed);
        if (!game || !game->ok()) return false;
        if (auto* physics = game->engine().GetSystem<PhysicsWorld>())
            colliders = static_cast<double>(physics->ColliderCount());
        left = kFramesPerRound;
        return true;
    }
    void Time() {
        const auto start = Stopwatch::now();
        if (level == 122)
            FrameOfLevel122(*game);
        else
            FrameOfLevel106(*game);
        frames.push_back(std::chrono::duration<double>(Stopwatch::now() - start).count());
        --left;
    }
};

void BM_FullFieldVersusEmptyField(benchmark::State& state) {
    Side few(106), many(122);
    for (auto _ : state) {
        if (!few.Ready() || !many.Ready()) {
            state.SkipWithError("the game did not start");
            break;
        }
        few.Time();
        many.Time();
        state.SetIterationTime(many.frames.back());
    }
    const double a = Percentile(few.frames, 0.5), b = Percentile(many.frames, 0.5);
    state.counters["level106_us"] = a * 1e6;
    state.counters["level122_us"] = b * 1e6;
    state.counters["level122_per_level106"] = a > 0 ? b / a : 0;
    state.counters["level106_colliders"] = few.colliders;
    state.counters["level122_colliders"] = many.colliders;
}
BENCHMARK(BM_FullFieldVersusEmptyField)->UseManualTime()->Iterations(2400)->Unit(benchmark::kMicrosecond);

// A bare Box2D world holding what the game's world holds at one moment: every body with its
// place, speed and kind, every fixture with its shape and sensor flag, and a contact filter that
// lets the same pairs meet (the layer table and the no-collision groups), with no listener. The
// game's probes (the tanks' barrier detectors) are sensors here whose contacts Box2D keeps, as the
// game kept them before it tested them itself; with probesApart their pairs are refused, as the
// game's own world does, so that Box2D does only its share of the game's step.
class BareWorld : public b2ContactFilter {
public:
    BareWorld(const PhysicsWorld& game, bool probesApart) : layers(game.Layers()), probesApart(probesApart) {
        world.SetAllowSleeping(false);
        world.SetContactFilter(this);
        const b2World& from = game.Box2DWorld();
        // Box2D lists the newest body first: made oldest first, the copy's lists match.
        std::vector<const b2Body*> bodies;
        for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
            const b2Body& b = **it;
            b2BodyDef def;
            def.type = b.GetType();
            def.position = b.GetPosition();
            def.angle = b.GetAngle();
            def.linearVelocity = b.GetLinearVelocity();
            def.bullet = b.IsBullet();
            def.fixedRotation = b.IsFixedRotation();
            def.gravityScale = 0;
            b2Body* copy = world.CreateBody(&def);
            std::vector<const b2Fixture*> fixtures;
            for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
                const b2Fixture& f = **ft;
                const auto* collider =
                    reinterpret_cast<const Collider2D*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
                marks.push_back({collider ? collider->gameObject().layer : 0, collider ? collider->noCollisionGroup : 0,
                                 collider && collider->isProbe()});
                b2FixtureDef fd;
                fd.shape = f.GetShape();
                fd.density = f.GetDensity();
                fd.friction = f.GetFriction();
                fd.restitution = f.GetRestitution();
                fd.isSensor = f.IsSensor();
                fd.userData.pointer = marks.size();  // its mark's place + 1; marks only grows
                copy->CreateFixture(&fd);
            }
        }
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Mark& x = marks[a->GetUserData().pointer - 1];
        const Mark& y = marks[b->GetUserData().pointer - 1];
        if (x.group != 0 && x.group == y.group) return false;
        if (probesApart && (x.probe || y.probe)) return false;
        return layers.Collides(x.layer, y.layer);
    }
    void Step(float seconds) { world.Step(seconds, 8, 3); }
    int Bodies() const { return world.GetBodyCount(); }

private:
    struct Mark {
        int layer, group;
        bool probe;
    };
    PhysicsLayers layers;
    bool probesApart;
    std::vector<Mark> marks;
    b2World world{b2Vec2(0, 0)};
};

// The game's physics step against the bare worlds', all from the same moment of a battle of
// level 122 at its sixth second and stepped in turn (the game's world by its own fixed step, its
// syncing, layer filtering, probes, write-back and contact delivery included; no game frame
// between), for 50 steps a battle, then the next seed's battle. game_per_bare holds the game's
// step to Box2D keeping the detectors' contacts itself; game_per_box2d_share to Box2D doing only
// what it does inside the game's step (the probes' pairs refused).
void BM_PhysicsStepVersusBareBox2D(benchmark::State& state) {
    constexpr int kStepsPerRound = 50;
    constexpr float kStep = 0.02f;
    uint64_t seed = 1;
    std::unique_ptr<BenchGame> game;
    std::unique_ptr<BareWorld> bare, share;
    PhysicsWorld* physics = nullptr;
    int left = 0;
    std::vector<double> ours, theirs, shares;
    double bodies = 0;
    for (auto _ : state) {
        if (left == 0) {
            bare.reset();
            share.reset();
            game = BattleUnderWay(122, seed);
            physics = game && game->ok() ? game->engine().GetSystem<PhysicsWorld>() : nullptr;
            if (!physics) {
                state.SkipWithError("the game did not start");
                break;
            }
            bare = std::make_unique<BareWorld>(*physics, false);
            share = std::make_unique<BareWorld>(*physics, true);
            bodies = bare->Bodies();
            // Past the first step of the copy, which finds every pair afresh.
            physics->FixedStep(kStep);
            bare->Step(kStep);
            share->Step(kStep);
            left = kStepsPerRound;
        }
        auto start = Stopwatch::now();
        physics->FixedStep(kStep);
        const double game_step = std::chrono::duration<double>(Stopwatch::now() - start).count();
        start = Stopwatch::now();
        bare->Step(kStep);
        const double bare_step = std::chrono::duration<double>(Stopwatch::now() - start).count();
        start = Stopwatch::now();
        share->Step(kStep);
        const double share_step = std::chrono::duration<double>(Stopwatch::now() - start).count();
        ours.push_back(game_step);
        theirs.push_back(bare_step);
        shares.push_back(share_step);
        state.SetIterationTime(game_step);
        --left;
    }
    const double a = Percentile(ours, 0.5), b = Percentile(theirs, 0.5), c = Percentile(shares, 0.5);
    state.counters["game_step_us"] = a * 1e6;
    state.counters["bare_step_us"] = b * 1e6;
    state.counters["game_per_bare"] = b > 0 ? a / b : 0;
    state.counters["box2d_share_us"] = c * 1e6;
    state.counters["game_per_box2d_share"] = c > 0 ? a / c : 0;
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_PhysicsStepVersusBareBox2D)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iv::bench
