// A battle played in memory that an earlier battle gave back plays exactly as the first one did:
// objects are made in recycled blocks, and nothing the game decides may depend on where.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "battle/BattleWorld.h"

namespace iv::test {
namespace {

// Every object as it stands: name, place, whether it is active; then the score.
std::string Fingerprint(BattleWorld& w) {
    std::ostringstream out;
    for (const auto& o : w->Objects()) {
        if (!o) continue;
        const Vec3 p = o->Position();
        out << o->name << ' ' << std::lround(p.x * 1000) << ' ' << std::lround(p.y * 1000) << ' '
            << o->activeInHierarchy() << '\n';
    }
    out << "score " << w.battle().playerScoreAtThisLevel;
    return out.str();
}

std::string PlayABattle() {
    BattleWorld w({.level = 2, .enemies = true});
    w.WaitForActivePlayer();
    // Up the field, firing, for 20 s: shots, explosions, enemies born and lost; the field as it
    // stands each second.
    std::string seen;
    for (int i = 0; i < 20; ++i) {
        w.Hold(Key::Up, 0.3);
        w.Hold(Key::Space, 0.7);
        seen += Fingerprint(w) + "\n";
    }
    return seen;
}

TEST(RecycledBattle, ABattleInAnEarlierBattlesMemoryPlaysTheSame) {
    const std::string first = PlayABattle();
    const std::string second = PlayABattle();
    EXPECT_NE(first.find("SmallExplosion(Clone)"), std::string::npos);
    EXPECT_NE(first.find("NPC_"), std::string::npos);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace iv::test
