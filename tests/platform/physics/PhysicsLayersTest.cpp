// The layer table: names, the symmetric matrix and masks.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsLayers.h"

namespace iv::test {
namespace {

TEST(PhysicsLayers, NamesAndIndices) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    // Default already holds index 0, so the first added name gets 1; adding it again must return
    // that same index and not use up another slot.
    EXPECT_EQ(layers.Add("Tile"), 1);
    EXPECT_EQ(layers.Add("Tile"), 1);  // already there
    EXPECT_TRUE(layers.SetName(20, "Water"));
    EXPECT_FALSE(layers.SetName(21, "Water"));  // taken
    // Indices run from 0 to 31, so 32 and -1 are the nearest values outside at either end.
    EXPECT_FALSE(layers.SetName(32, "Far"));
    EXPECT_FALSE(layers.SetName(-1, "Near"));
    EXPECT_EQ(layers.LayerToName(20), "Water");
    EXPECT_EQ(layers.LayerToName(40), "");
    EXPECT_EQ(layers.NameToLayer("Lava"), -1);
    // Default, Tile and Water hold three of the 32 slots, so these 29 names fill the rest, which
    // works only if Add steps over index 20, taken by Water.
    for (int i = 0; i < 29; ++i) EXPECT_GE(layers.Add("L" + std::to_string(i)), 0);
    EXPECT_EQ(layers.Add("OneTooMany"), -1);  // 32 named
}

TEST(PhysicsLayers, MatrixIsSymmetricAndMasksFollowNames) {
    PhysicsLayers layers;
    int tile = layers.Add("Tile"), shot = layers.Add("Shot"), water = layers.Add("Water");
    EXPECT_TRUE(layers.Collides(shot, water));
    uint64_t before = layers.Version();
    EXPECT_TRUE(layers.SetCollision("Water", "Shot", false));
    EXPECT_NE(layers.Version(), before);
    EXPECT_FALSE(layers.Collides(shot, water));
    EXPECT_FALSE(layers.Collides(water, shot));
    EXPECT_TRUE(layers.Collides(shot, tile));
    EXPECT_FALSE(layers.SetCollision("Water", "Lava", false));
    layers.SetCollision(shot, shot, false);
    // The mask starts with all bits set, unnamed layers included, and loses one bit per disabled
    // pair. With shot at 2 and water at 3 it is 0xFFFFFFF3.
    EXPECT_EQ(layers.CollisionMask(shot), ~((1u << water) | (1u << shot)));
    EXPECT_FALSE(layers.Collides(shot, 33));

    EXPECT_EQ(layers.LayerMask("Tile", "Water"), (1u << tile) | (1u << water));
    EXPECT_EQ(layers.LayerMask("Default"), 1u);
    EXPECT_EQ(layers.LayerMask("Tile", "Lava"), 1u << tile);  // unknown names add nothing
}

}  // namespace
}  // namespace iv::test
