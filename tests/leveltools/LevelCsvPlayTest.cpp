// A desktop-made map played in battle: what of the level CSV becomes the user level, what is
// dropped and said so, and the battle that plays it with level 1's enemies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "battle/ClassicLevelText.h"
#include "leveltools/EditorRig.h"
#include "leveltools/LevelCsvPlay.h"
#include "platform/core/TextFiles.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/StoreSystem.h"
#include "scenes/BattleScene.h"

namespace iv::test {
namespace {

const std::vector<std::pair<int, int>> kRing = {{12, 26}, {12, 25}, {12, 24}, {13, 24},
                                                {14, 24}, {15, 24}, {15, 25}, {15, 26}};

// Each cell in the input belongs to one group of the summary at the end, so the numbers there can
// be recounted. The four N cells and the F make 5 markers. The G at (100, 100) counts as beyond
// the field, not as a marker, which shows that the bounds are judged before the code.
TEST(LevelCsvPlay, TheFieldsTilesAreKeptAndWhatTheBattleKeepsForItselfIsDropped) {
    const std::string csv = LevelTextWith({
        {1, 1, "N"},   {2, 1, "N"},   {1, 2, "N"},     {2, 2, "N"},  // an enemy spawn marker
        {3, 1, "1"},   {26, 26, "7"}, {5, 10, "2"},    {6, 10, "3"},
        {7, 10, "4"},  {8, 10, "5"},  {9, 10, "6"},    {13, 1, "2"},  // on the middle enemy spawn point
        {10, 26, "3"},                                                // on the player's spawn point
        {14, 25, "4"},                                                // on the eagle
        {12, 24, "3"},                                                // on the ring: it stays brick
        {27, 3, "2"},  {3, 27, "2"},  {100, 100, "G"},                // beyond the field
        {4, 4, "x"},   {20, 20, "F"},
    });
    const auto r = LevelCsvPlay::Convert(csv);
    const auto level = ClassicLevelText::ParseUserLevel(r.userLevel);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(level.Problems().empty()) << level.Problems().front();
    const std::pair<std::pair<int, int>, ClassicTile> kept[] = {
        {{3, 1}, ClassicTile::GrayBlock}, {{26, 26}, ClassicTile::Water}, {{5, 10}, ClassicTile::Brick},
        {{6, 10}, ClassicTile::Armor},    {{7, 10}, ClassicTile::Grass},  {{8, 10}, ClassicTile::Ice},
        {{9, 10}, ClassicTile::IceWater},
    };
    // Counting the whole field catches a tile that landed where none of the cell checks below
    // looks.
    int tiles = 0;
    for (int row = 1; row <= 26; ++row)
        for (int column = 1; column <= 26; ++column)
            if (level.TileAt(column, row) != ClassicTile::None) ++tiles;
    for (const auto& [cell, tile] : kept) EXPECT_EQ(level.TileAt(cell.first, cell.second), tile);
    for (const auto& [column, row] : kRing) EXPECT_EQ(level.TileAt(column, row), ClassicTile::Brick);
    for (auto [column, row] : {std::pair{13, 1}, {10, 26}, {14, 25}, {1, 1}})
        EXPECT_EQ(level.TileAt(column, row), ClassicTile::None) << column << ", " << row;
    // Seven tiles from the list and eight from the ring. The armor written at (12, 24) adds
    // nothing, because that cell is already counted as ring brick.
    EXPECT_EQ(tiles, 7 + 8);
    EXPECT_EQ(r.Summary(),
              "kept 15 tiles of the 26 x 26 field, dropped 5 marker cells (G N U F P: the battle places its own "
              "eagle and spawn points), 3 tiles over the eagle or a spawn point, 3 cells beyond column 26 or line "
              "26, 1 cell with no code; 8 ring cells around the eagle set to brick");
}

TEST(LevelCsvPlay, AnEmptyMapPlaysAsTheBareFieldWithItsRing) {
    const auto r = LevelCsvPlay::Convert("");
    // An empty text still gives a playable field: the eight tiles are the ring, which does not
    // depend on the map.
    EXPECT_EQ(r.tilesKept, 8);
    EXPECT_EQ(r.Summary(),
              "kept 8 tiles of the 26 x 26 field, dropped nothing; 8 ring cells around the eagle set to brick");
    EXPECT_EQ(r.userLevel.size(), 26u * (1 + 26 * 2));
}

// The tag of the first collider at the centre of a field cell (column, row from 1), "" for none.
std::string TagAt(Engine& e, int column, int row) {
    // For cell (12, 24) the point is (-1.75, -23.25): x grows with the column, and y falls as the
    // line number rises. Colliders tagged "Gerb" are passed over, so a cell holding nothing else
    // also gives "".
    std::vector<Collider2D*> hits;
    e.GetSystem<PhysicsWorld>()->OverlapPoint({column - 13.75f, 0.25f - static_cast<float>(row) + 0.5f}, QueryFilter{},
                                              hits);
    for (Collider2D* c : hits)
        if (c->gameObject().tag != "Gerb") return c->gameObject().tag;
    return "";
}

TEST(LevelCsvPlay, PlayInTheEditorSavesStoresAndStartsTheBattleWithLevel1sEnemies) {
    EditorRig r;
    r.SwitchToWorkingView();
    r.Press(Key::Num3);
    r.Drag(MouseButton::Left, {3, -6}, {8, -6});
    r.editor().PlayClickButton();
    // Checked before any frame runs, so the save must happen inside the button call and not later
    // with the scene change.
    EXPECT_TRUE(std::filesystem::exists(r.File("level.csv"))) << "what the battle replaces is on disk first";
    r.Frame(2);
    ASSERT_EQ(r.g.t->ActiveScene(), "3_Game");
    EXPECT_EQ(r.g.run().constructedLevel, 1);
    EXPECT_EQ(r.g.run().currentLevelNumber, 0);
    EXPECT_EQ(r.g.battle().typesNPCForThisLevel,
              ClassicLevelText::ParseBuiltIn(scenes::BuiltInLevelTexts()[1]).Types());
    const std::string stored = StoreSystem::Of(r.g.t.engine())->GetString("UserLevel1");
    // Converting the saved file again must give the stored text, which ties the battle to what is
    // on disk.
    EXPECT_EQ(stored, LevelCsvPlay::Convert(ReadTextFile(r.File("level.csv")).value_or("")).userLevel);
    // Walking the full line also checks both ends of the stroke: columns 2 and 9 must be empty.
    for (int column = 1; column <= 26; ++column)
        EXPECT_EQ(TagAt(r.g.t.engine(), column, 6), column >= 3 && column <= 8 ? "Armor" : "") << "column " << column;
    // This brick was not painted; it comes from the conversion's ring.
    EXPECT_EQ(TagAt(r.g.t.engine(), 12, 24), "Brick");
}

}  // namespace
}  // namespace iv::test
