// Invariants: where checks are on (debug and sanitizer builds) a broken one stops the run with its
// reason; in Release the condition is not even evaluated.
#include <gtest/gtest.h>

#include "game/GameSession.h"
#include "platform/core/Assert.h"

namespace iv {
namespace {

TEST(Assert, ABrokenInvariantStopsTheRunWhereChecksAreOnAndCostsNothingElsewhere) {
    int evaluated = 0;
#if defined(IRONVALE_ASSERTS)
    IV_ASSERT(++evaluated == 1, "a kept invariant passes");
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(IV_ASSERT(evaluated == 2, "the count is one"), "invariant broken at .*: the count is one");
    // The battle's own: more enemies leaving the field than came onto it.
    BattleState battle;
    EXPECT_DEATH(battle.EnemyLeftTheField(), "no more enemies leave the field than came onto it");
#else
    IV_ASSERT(++evaluated == 1, "never evaluated");
    EXPECT_EQ(evaluated, 0);
#endif
}

}  // namespace
}  // namespace iv
