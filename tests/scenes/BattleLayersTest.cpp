// The battle's layer matrix: who stops whom.
#include <gtest/gtest.h>

#include "scenes/BattleLayers.h"

namespace iv::scenes {

TEST(BattleLayers, TheMatrixSaysWhoStopsWhom) {
    const PhysicsLayers layers = BattleLayers();
    struct Pair {
        const char* a;
        const char* b;
        bool collide;
    } pairs[] = {
        // Tanks: walls, water, the eagle and each other stop them; ice and grass do not.
        {"Player", "Tile", true},
        {"Player", "Water", true},
        {"Player", "Gerb", true},
        {"Player", "NPC", true},
        {"Pantone", "NPCPantone", true},
        {"NPC", "NPC", true},
        {"NPC", "NPCPantone", true},
        {"Player", "Ice", false},
        {"Player", "Grass", false},
        {"NPC", "Grass", false},
        // A shot never meets its own side's tanks; the other side's, in both coats, it does.
        {"PlayerBullet", "Player", false},
        {"PlayerBullet", "Pantone", false},
        {"PlayerBullet", "NPC", true},
        {"PlayerBullet", "NPCPantone", true},
        {"NPCBullet", "NPC", false},
        {"NPCBullet", "NPCPantone", false},
        {"NPCBullet", "Player", true},
        {"NPCBullet", "Pantone", true},
        // Bullets stop each other, break tiles, hit the eagle, burn grass as a trigger, fly over
        // water and ice and through bonuses and detectors.
        {"PlayerBullet", "NPCBullet", true},
        {"PlayerBullet", "PlayerBullet", false},
        {"PlayerBullet", "Tile", true},
        {"NPCBullet", "Tile", true},
        {"PlayerBullet", "Gerb", true},
        {"NPCBullet", "Gerb", true},
        {"PlayerBullet", "Grass", true},
        {"PlayerBullet", "Water", false},
        {"NPCBullet", "Ice", false},
        {"PlayerBullet", "Bonus", false},
        {"PlayerBullet", "Detector", false},
        {"NPCBullet", "Detector", false},
        // Detectors feel walls, water, the eagle and tanks; not each other, grass, ice or bonuses.
        {"Detector", "Tile", true},
        {"Detector", "Water", true},
        {"Detector", "Gerb", true},
        {"Detector", "Player", true},
        {"Detector", "NPCPantone", true},
        {"Detector", "Detector", false},
        {"Detector", "Grass", false},
        {"Detector", "Ice", false},
        {"Detector", "Bonus", false},
        // Bonuses are picked up by tanks only.
        {"Bonus", "Player", true},
        {"Bonus", "NPC", true},
        {"Bonus", "Tile", false},
        // Tiles never meet tiles; nothing meets the default layer.
        {"Tile", "Tile", false},
        {"Tile", "Water", false},
        {"Default", "Player", false},
        {"Default", "Default", false},
    };
    for (const Pair& p : pairs) {
        const int a = layers.NameToLayer(p.a), b = layers.NameToLayer(p.b);
        ASSERT_GE(a, 0) << p.a;
        ASSERT_GE(b, 0) << p.b;
        EXPECT_EQ(layers.Collides(a, b), p.collide) << p.a << " / " << p.b;
        EXPECT_EQ(layers.Collides(b, a), p.collide) << p.b << " / " << p.a;
    }
}

TEST(BattleLayers, EveryNamedLayerHasItsIndex) {
    const PhysicsLayers layers = BattleLayers();
    int index = 0;
    for (const char* name : kBattleLayerNames) EXPECT_EQ(layers.NameToLayer(name), index++) << name;
}

}  // namespace iv::scenes
