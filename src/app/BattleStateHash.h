// BattleStateHash: a fingerprint of the battle, folded over every physics step: each tank's
// position, facing and class, each bullet, each tile, the wave's counters and the score. Two runs
// with the same seed and input end with the same hash; a replay that drifts from its recording,
// or a build that computes differently, ends with another. Positions are rounded to a thousandth
// of a unit first, so the hash compares what is on the field rather than the last bits of a float.
#pragma once

#include <cstdint>
#include <string>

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

    static BattleStateHash* Of(const Engine& engine) { return engine.GetSystem<BattleStateHash>(); }

private:
    void Fold(int64_t value);
    void FoldPosition(const GameObject& object);

    Engine& world;
    uint64_t hash = 1469598103934665603ull;  // FNV-1a offset basis
    int64_t steps = 0;
};

}  // namespace iv::app
