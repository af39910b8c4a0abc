// BattleStateHash: a fingerprint of the battle, folded over every physics step: each tank's
// position, facing and class, each bullet, each tile, the wave's counters and the score. Two runs
// with the same seed and input end with the same hash; a replay that drifts from its recording,
// or a build that computes differently, ends with another. Positions are rounded to a thousandth
// of a unit first, so the hash compares what is on the field rather than the last bits of a float.
//
// A step folds tanks and bullets one by one, and the tiles as one digest: the sum of a mix of each
// tile's place. The tanks and bullets are picked again from the physics bodies whenever the
// engine's layout moves on (an object made, removed, switched on or off, re-parented, a component
// added or removed); the tiles only when the physics world's static colliders changed (one made,
// removed, switched on or off, rebuilt or moved) or a tile was marked for removal, so a tile hit,
// destroyed or rebuilt is in the very step that follows, and a shot that comes or goes costs no
// walk over the field. Without a physics world, everything is picked again at every change of
// the layout and a moved tile's mix is mended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace iv::app {

class BattleStateHash : public EngineSystem {
public:
    explicit BattleStateHash(Engine& engine) : world(engine) {}

    // Registered after the physics, so each step folds the positions the step left.
    void FixedStep(double dt) override;

    uint64_t Value() const { return hash; }
    // The value as 16 hexadecimal digits, as the run's JSON line shows it.
    std::string Text() const;
    int64_t StepsFolded() const { return steps; }

    // A second fingerprint, of one battle alone: folded as the run's is, but from this step on
    // and counting its steps from 0, so a battle played again in a fresh engine, from the same
    // start, ends on it whatever came before it in this one.
    void StartBattle();
    std::string BattleText() const;

    static BattleStateHash* Of(const Engine& engine) { return engine.GetSystem<BattleStateHash>(); }

private:
    enum class Kind { Player, NPC, Bullet };
    struct Mover {
        const GameObject* object;
        Kind kind;
        const Component* part;  // its ClassicPlayerMove, ClassicNPCController or ClassicBullet
    };
    struct Tile {
        const GameObject* object;
        uint32_t poseVersion;
        uint64_t mix;
    };

    void Fold(int64_t value);
    static void FoldInto(uint64_t& into, int64_t value);
    void FoldPosition(const GameObject& object);
    void PickMovers();
    void PickTiles();
    bool TilesMayHaveChanged();
    static uint64_t TileMix(const GameObject& tile);

    Engine& world;
    static constexpr uint64_t kBasis = 1469598103934665603ull;  // FNV-1a offset basis
    uint64_t hash = kBasis;
    int64_t steps = 0;
    bool battleFolds = false;
    uint64_t battleHash = kBasis;
    int64_t battleSteps = 0;
    uint64_t pickedAt = UINT64_MAX;       // the layout the movers were picked in
    uint64_t tilesPickedAt = UINT64_MAX;  // and the tiles
    uint64_t staticChangesSeen = 0;       // PhysicsWorld::StaticChanges() then
    uint64_t marksSeen = 0;               // Engine::Marks() then
    std::vector<Mover> movers;            // in creation order
    std::vector<Tile> tiles;
    uint64_t tileDigest = 0;
};

}  // namespace iv::app
