// The state hash keeps its tile digest between steps; whatever happens to a tile must still reach
// the very next step, and the digest kept must be the one a fresh count of the field would give.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/BattleStateHash.h"
#include "support/TestEngine.h"

namespace iv::test {
namespace {

using Change = std::function<void(Engine&, GameObject& map, std::vector<GameObject*>& tiles)>;

// Three bricks on a map; a second of steps, the change, another second. Returns the hash.
uint64_t HashAcross(const Change& change) {
    TestEngine t;
    auto& hash = t->AddSystem(std::make_unique<app::BattleStateHash>(t.engine()));
    GameObject& map = t->CreateObject("Map");
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 3; ++i) {
        GameObject& tile = t->CreateObject("Block_Brick", &map);
        tile.tag = "Brick";
        tile.SetPosition({static_cast<float>(i), 2, 0});
        tiles.push_back(&tile);
    }
    t.RunSeconds(1);
    if (change) change(t.engine(), map, tiles);
    t.RunSeconds(1);
    EXPECT_EQ(hash.StepsFolded(), 100);
    return hash.Value();
}

void MakeBrick(Engine& e, GameObject& map, Vec3 at) {
    GameObject& tile = e.CreateObject("Block_Brick", &map);
    tile.tag = "Brick";
    tile.SetPosition(at);
}

TEST(BattleStateHash, EveryChangeOfATileReachesTheHashAndTheKeptDigestIsAFreshOne) {
    const uint64_t still = HashAcross(nullptr);
    EXPECT_EQ(HashAcross(nullptr), still);

    const uint64_t moved = HashAcross([](Engine&, GameObject&, auto& tiles) { tiles[1]->SetPosition({1, 5, 0}); });
    const uint64_t remade = HashAcross([](Engine& e, GameObject& map, auto& tiles) {
        e.Destroy(*tiles[1]);
        MakeBrick(e, map, {1, 5, 0});
    });
    EXPECT_NE(moved, still);
    EXPECT_EQ(moved, remade);

    const uint64_t destroyed = HashAcross([](Engine& e, GameObject&, auto& tiles) { e.Destroy(*tiles[0]); });
    const uint64_t switchedOff = HashAcross([](Engine&, GameObject&, auto& tiles) { tiles[0]->SetActive(false); });
    EXPECT_NE(destroyed, still);
    EXPECT_EQ(destroyed, switchedOff);

    // Moving the map moves every tile on it, though none of them was touched itself.
    const uint64_t shifted = HashAcross([](Engine&, GameObject& map, auto&) { map.SetPosition({0, 1, 0}); });
    const uint64_t rebuilt = HashAcross([](Engine& e, GameObject& map, auto& tiles) {
        for (int i = 0; i < 3; ++i) {
            e.Destroy(*tiles[i]);
            MakeBrick(e, map, {static_cast<float>(i), 3, 0});
        }
    });
    EXPECT_NE(shifted, still);
    EXPECT_EQ(shifted, rebuilt);
}

}  // namespace
}  // namespace iv::test
