// The map builder: which map a level plays, mirroring, user levels and the roster handed over.
#include <gtest/gtest.h>

#include "battle/ClassicGame.h"
#include "battle/ClassicLevelText.h"
#include "enemies/ClassicNPCSpawn.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/StoreSystem.h"
#include "scenes/BattleScene.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

// The tag on each cell of the field, rows top to bottom, columns left to right ("" for none).
std::vector<std::vector<std::string>> Field(GameHarness& g) {
    // Indexes here start at 0 while rows and columns of the map start at 1, so row 3, column 5 is
    // found at [2][4].
    std::vector<std::vector<std::string>> rows(26, std::vector<std::string>(26));
    auto* physics = g.t->GetSystem<PhysicsWorld>();
    QueryFilter all;
    // Lets the query find tiles whose colliders are triggers as well as the solid ones.
    all.includeTriggers = true;
    for (int row = 1; row <= 26; ++row)
        for (int column = 1; column <= 26; ++column) {
            // The point for row 1, column 1 is (-12.75, -0.25), and for row 26, column 26 it is
            // (12.25, -25.25). Away from the centre it touches one brick piece, not the seams
            // between four.
            std::vector<Collider2D*> hits;
            // A quarter in from the cell's top-left corner: inside one brick piece.
            physics->OverlapPoint({column - 13.75f, 0.25f - static_cast<float>(row) + 0.5f}, all, hits);
            // The object tagged "Gerb" stands on the field but is no map tile, so it must not fill
            // a cell.
            for (Collider2D* c : hits)
                if (c->gameObject().tag != "Gerb") rows[row - 1][column - 1] = c->gameObject().tag;
        }
    return rows;
}

// The tags of the field a level builds; the roster handed to the spawner goes to *roster.
std::vector<std::vector<std::string>> FieldOfLevel(int level, int constructed = 0, const std::string& userLevel = "",
                                                   std::vector<std::string>* roster = nullptr) {
    // The order matters: the user level is stored before the boot, and constructedLevel is set
    // after it but before the battle scene builds its map.
    GameHarness g(GameHarnessOptions::Level(level));
    if (!userLevel.empty()) StoreSystem::Of(g.t.engine())->SetString("UserLevel1", userLevel);
    g.Boot();
    g.run().constructedLevel = constructed;
    g.t.RunUntil([&] { return g.t->ActiveScene() == "3_Game"; }, 10);
    if (roster) roster->clear();
    // Types are turned back into their text codes, so they can be compared with the roster of a
    // parsed map.
    if (roster)
        for (EnemyType type : g.battle().typesNPCForThisLevel) roster->push_back(std::string(RowOf(type).code));
    return Field(g);
}

// Both water tiles carry the same tag, so the field cannot tell them apart. None gives the empty
// string, which is what Field reports for an empty cell.
std::string TagOf(ClassicTile tile) {
    switch (tile) {
        case ClassicTile::GrayBlock: return "Block_Gray";
        case ClassicTile::Brick: return "Brick";
        case ClassicTile::Armor: return "Armor";
        case ClassicTile::Grass: return "Grass";
        case ClassicTile::Ice: return "Ice";
        case ClassicTile::IceWater:
        case ClassicTile::Water: return "Water";
        case ClassicTile::None: break;
    }
    return "";
}

// The list of built-in texts is indexed by the map number itself, so level 12 is compared with
// entry 12.
TEST(ClassicGameLevelGenerator, BuildsEveryCellOfTheMapWhereItBelongs) {
    auto field = FieldOfLevel(12);
    auto text = ClassicLevelText::ParseBuiltIn(scenes::BuiltInLevelTexts()[12]);
    for (int row = 1; row <= 26; ++row)
        for (int column = 1; column <= 26; ++column)
            ASSERT_EQ(field[row - 1][column - 1], TagOf(text.TileAt(column, row)))
                << "row " << row << ", column " << column;
}

// There are 35 maps: level 46 is 35 + 11 and plays map 11, and level 175 is 5 x 35 and plays map
// 35. Level 186 is 175 + 11, so it plays map 11 mirrored, with column c taking what stood at 25 -
// c.
TEST(ClassicGameLevelGenerator, LevelsBeyond35ReuseTheMapsAndMirrorFrom176) {
    const auto first = FieldOfLevel(11);
    EXPECT_EQ(FieldOfLevel(46), first);
    EXPECT_EQ(FieldOfLevel(175), FieldOfLevel(35));
    const auto mirrored = FieldOfLevel(186);
    for (int row = 0; row < 26; ++row)
        for (int column = 0; column < 26; ++column)
            ASSERT_EQ(mirrored[row][column], first[row][25 - column]) << "row " << row + 1 << ", column " << column + 1;
    EXPECT_NE(mirrored, first) << "map 11 is lopsided, so the mirror must show";
}

TEST(ClassicGameLevelGenerator, UserLevelReplacesTheMapAndKeepsTheRoster) {
    std::string user = "x";  // whatever stands before the first "d" is ignored
    for (int row = 1; row <= 26; ++row) {
        // Each row is a "d" followed by 26 codes that end in commas, with "-" for an empty cell.
        // Only two cells are filled: code 3 gives armour and code 5 gives ice.
        user += "d";
        for (int column = 1; column <= 26; ++column)
            user += (row == 3 && column == 5) ? " 3 ," : (row == 20 && column == 1) ? "5," : "-,";
    }
    std::vector<std::string> roster;
    const auto field = FieldOfLevel(0, 1, user, &roster);
    int tiles = 0;
    for (auto& r : field)
        for (auto& c : r) tiles += !c.empty();
    EXPECT_EQ(tiles, 2);
    EXPECT_EQ(field[2][4], "Armor") << "a code with blanks around it still builds";
    EXPECT_EQ(field[19][0], "Ice");
    auto map1 = ClassicLevelText::ParseBuiltIn(scenes::BuiltInLevelTexts()[1]);
    EXPECT_EQ(roster, map1.roster) << "level 0 plays with the roster of map 1";
}

// Asking for a constructed level with none stored must leave the field empty and not fall back to
// map 1.
TEST(ClassicGameLevelGenerator, AnAbsentUserLevelBuildsNothing) {
    const auto field = FieldOfLevel(1, 1);
    for (auto& r : field)
        for (auto& c : r) ASSERT_EQ(c, "");
}

}  // namespace
}  // namespace iv
