// The construction editor: what it stores, the brushes with and without replace mode, the cells
// it may not paint, clearing, starting a game, a damaged stored map, and painting by pointer and
// by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "battle/ClassicLevelText.h"
#include "game/ConfirmDialog.h"
#include "game/UserProfileModule.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIButton.h"
#include "progression/ClassicEditor.h"
#include "progression/ClassicEditorCursor.h"
#include "progression/ClassicSelectLevel.h"
#include "support/GameHarness.h"

namespace iv {
namespace {

using test::GameHarness;
using test::GameHarnessOptions;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// "d", then 26 rows of 26 cells each written as its code and a comma, a "d" between rows.
std::string EmptyMap() {
    std::string text = "d";
    for (int r = 0; r < 26; ++r) text += Repeat("-,", 26) + (r < 25 ? "d" : "");
    return text;
}

struct Editor {
    GameHarness g;
    explicit Editor(int maxOpened = 1, const std::string& stored = "", bool render = false)
        : g([render] {
              GameHarnessOptions o;
              o.scene = "5_Editor";
              o.render = render;
              return o;
          }()) {
        store().SetInt("ProgressLevel", maxOpened);
        if (!stored.empty()) store().SetString("UserLevel1", stored);
        g.Boot();
        g.t.RunUntil([&] { return g.t->ActiveScene() == "5_Editor"; }, 10);
        g.t.RunFrames(1);
    }
    KeyValueStore& store() { return *StoreSystem::Of(g.t.engine()); }
    ClassicEditor& editor() { return *g.t->FindObjectOfType<ClassicEditor>(); }
    void Paint(int row, int column) { editor().Paint(ClassicEditor::CellCentre(row, column)); }
    // The name of what stands in the cell, "" for nothing.
    std::string At(int row, int column) {
        GameObject* o = editor().TileAt(ClassicEditor::CellCentre(row, column));
        return o ? o->name : "";
    }
    std::string Leave() {
        editor().Button_ExitToMainMenu();
        g.t.RunFrames(1);
        return store().GetString("UserLevel1", "(none)");
    }
    int Tiles() {
        int n = 0;
        for (const auto& o : g.t->Objects())
            n += o && !o->IsBeingDestroyed() && o->name.rfind("Block_", 0) == 0 &&
                 o->name.find("(Clone)") != std::string::npos;
        return n;
    }
};

TEST(ClassicEditor, TheEmptyEditorStoresAnEmptyMapAndABrickLandsInItsCell) {
    {
        Editor e;
        EXPECT_EQ(e.Tiles(), 0);
        EXPECT_EQ(e.Leave(), EmptyMap());
        EXPECT_EQ(e.g.t->ActiveScene(), "1_Menu");
    }
    // The top-left 2 x 2 cells are the first enemy spawn point; column 2 is the first free cell.
    Editor e;
    e.Paint(0, 0);
    e.Paint(0, 2);
    const std::string text = e.Leave();
    EXPECT_EQ(text.substr(0, 1 + 52), "d-,-,2," + Repeat("-,", 23));
    EXPECT_EQ(text, EmptyMap().replace(5, 1, "2"));
}

TEST(ClassicEditor, ReplaceModeDecidesWhetherABrushPaintsOverATile) {
    Editor e;
    e.Paint(5, 5);
    e.editor().Button_ChangeCurrentBrush("armor");
    e.Paint(5, 5);
    EXPECT_EQ(e.At(5, 5), "Block_Brick(Clone)") << "replace off: the brick stays";
    e.editor().Button_Replace();
    EXPECT_TRUE(e.editor().replace);
    EXPECT_TRUE(e.editor().buttonReplace->activeSelf());
    e.Paint(5, 5);
    EXPECT_EQ(e.At(5, 5), "Block_Armor(Clone)");
    e.editor().Button_Replace();
    EXPECT_FALSE(e.editor().buttonReplace->activeSelf());
    // An unknown brush name leaves the brush and shows no frame.
    e.editor().Button_ChangeCurrentBrush("lava");
    EXPECT_EQ(e.editor().brush, "Block_Armor");
    for (ObjectRef* f : {&e.editor().brickFrame, &e.editor().armorFrame, &e.editor().emptyFrame})
        EXPECT_FALSE((*f)->activeSelf());
    EXPECT_EQ(e.Tiles(), 1);
    auto parsed = ClassicLevelText::ParseUserLevel(e.Leave());
    EXPECT_EQ(parsed.TileAt(6, 6), ClassicTile::Armor);
}

TEST(ClassicEditor, TheEagleAndTheSpawnPointsCannotBePaintedOrErased) {
    struct Cell {
        int row, column;
        const char* holds;
    };
    for (bool replace : {false, true})
        for (const char* brush : {"brick", "empty"}) {
            Editor e;
            if (replace) e.editor().Button_Replace();
            e.editor().Button_ChangeCurrentBrush(brush);
            for (const Cell& c : {Cell{24, 12, "Gerb"}, Cell{25, 13, "Gerb"}, Cell{0, 0, "SpawnPoint"},
                                  Cell{1, 13, "SpawnPoint"}, Cell{25, 9, "SpawnPoint"}}) {
                e.Paint(c.row, c.column);
                EXPECT_EQ(e.At(c.row, c.column), c.holds) << brush << " " << c.row << "," << c.column;
            }
            EXPECT_EQ(e.Tiles(), 0) << brush;
            EXPECT_EQ(e.Leave(), EmptyMap()) << "eagle and spawn points are stored as empty cells";
        }
}

TEST(ClassicEditor, TheEraserRemovesTilesAndNothingElse) {
    Editor e;
    e.Paint(3, 4);
    e.editor().Button_ChangeCurrentBrush("empty");
    e.Paint(3, 5);  // an empty cell stays empty, the eraser draws nothing
    e.Paint(3, 4);
    e.g.t.RunFrames(1);
    EXPECT_EQ(e.Tiles(), 0);
    EXPECT_EQ(e.Leave(), EmptyMap());
}

TEST(ClassicEditor, ClearingAndLeavingStoresAnEmptyMap) {
    Editor e;
    for (const char* brush : {"brick", "armor", "grass", "water", "ice"}) {
        e.editor().Button_ChangeCurrentBrush(brush);
        for (int c = 0; c < 26; ++c) e.Paint(std::string(brush).size(), c);
    }
    EXPECT_GT(e.Tiles(), 0);
    e.editor().ClearLevel();
    EXPECT_EQ(e.Tiles(), 0) << "cleared at once";
    EXPECT_EQ(e.Leave(), EmptyMap());
}

// CLEAR asks first: NO (or Escape) keeps the map and what is stored, and leaving then keeps it
// too; YES clears it.
TEST(ClassicEditor, TheClearButtonAsksAndOnlyYesClears) {
    Editor e(1, "", true);
    e.Paint(3, 3);
    e.g.t.RunSeconds(1.1);  // the map is stored a second after the change
    const std::string stored = e.store().GetString("UserLevel1", "");
    ASSERT_EQ(e.Tiles(), 1);
    auto clear = [&] {
        e.g.t->Find("Clear")->GetComponent<UIButton>()->Press();
        e.g.t.RunFrames(1);
    };
    clear();
    ASSERT_TRUE(ConfirmDialog::IsOpen(e.g.t.engine()));
    EXPECT_EQ(e.Tiles(), 1) << "nothing cleared before the answer";
    EXPECT_EQ(EventSystem::Of(e.g.t.engine())->currentSelectedGameObject()->name, "ButtonNo")
        << "the safe answer first";
    e.g.t->input().PressKey(Key::Escape);
    e.g.t.RunFrames(1);
    e.g.t->input().ReleaseKey(Key::Escape);
    e.g.t.RunFrames(1);
    EXPECT_FALSE(ConfirmDialog::IsOpen(e.g.t.engine()));
    EXPECT_EQ(e.g.t->ActiveScene(), "5_Editor") << "Escape answered the dialog, it did not leave the editor";
    EXPECT_EQ(e.Tiles(), 1);
    EXPECT_EQ(e.store().GetString("UserLevel1", ""), stored);

    clear();
    e.g.t->Find("ButtonYes")->GetComponent<UIButton>()->Press();
    e.g.t.RunFrames(1);
    EXPECT_EQ(e.Tiles(), 0);
    EXPECT_EQ(e.Leave(), EmptyMap());
}

// Every tile code survives the trip through the editor, the gray block and ice water too
// (other tools write them), and any other object in a cell still gives the row its 26 cells.
TEST(ClassicEditor, AStoredMapComesBackOutAsItWent) {
    std::vector<std::vector<ClassicTile>> grid(26, std::vector<ClassicTile>(26, ClassicTile::None));
    const ClassicTile codes[] = {ClassicTile::Brick, ClassicTile::Armor,     ClassicTile::Grass,    ClassicTile::Ice,
                                 ClassicTile::Water, ClassicTile::GrayBlock, ClassicTile::IceWater, ClassicTile::None};
    for (int r = 2; r < 24; ++r)
        for (int c = 0; c < 26; ++c) grid[r][c] = codes[(r * 7 + c * 3) % 8];
    const std::string text = ClassicLevelText::FormatUserLevel(grid);
    Editor e(1, text);
    EXPECT_EQ(e.editor().LevelText(), text);
    // Something of no tile alone in a cell (row 5, column 4 is empty): an empty cell.
    ASSERT_EQ(grid[5][4], ClassicTile::None);
    GameObject& stray = e.g.t->CreateObject("Stray");
    stray.SetPosition({4 - 12.5f, 12.5f - 5, 0});
    stray.AddComponent<BoxCollider2D>(Vec2{1, 1});
    EXPECT_EQ(e.Leave(), text);
}

TEST(ClassicEditor, ADamagedStoredMapOpensAnEmptyFieldAndLosesNothingElse) {
    const std::string row = Repeat("2,", 26);
    const std::vector<std::string> damaged = {
        "garbage",
        "2,2,2,",                                               // no rows at all
        "d" + Repeat(row + "d", 24) + row,                      // 25 rows
        "d" + Repeat(row + "d", 25) + Repeat("2,", 24),         // a short last row
        "d" + Repeat(row + "d", 25) + Repeat("2,", 25) + "x,",  // a cell that is no code
        "d" + Repeat(row + "d", 26) + row,                      // 27 rows
    };
    for (const std::string& text : damaged) {
        GameHarnessOptions o;
        o.scene = "5_Editor";
        GameHarness g(o);
        KeyValueStore& store = *StoreSystem::Of(g.t.engine());
        store.SetString("UserLevel1", text);
        store.SetInt("ProgressLevel", 7);
        store.SetInt("audioPlayer1", 5);
        store.SetString("Nick", "Ann");
        store.SetString("UserLevel2", "keep");
        ::testing::internal::CaptureStderr();
        g.Boot();
        g.t.RunUntil([&] { return g.t->ActiveScene() == "5_Editor"; }, 10);
        g.t.RunFrames(1);
        const std::string log = ::testing::internal::GetCapturedStderr();
        // One line about the map (the start-up's own lines, such as the ad layer's, aside).
        int mapLines = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) mapLines += line.find("UserLevel1") != std::string::npos;
        EXPECT_EQ(mapLines, 1) << text << "\n" << log;
        EXPECT_EQ(store.GetString("UserLevel1.damaged"), text);
        auto* editor = g.t->FindObjectOfType<ClassicEditor>();
        EXPECT_EQ(editor->LevelText(), EmptyMap()) << text;
        EXPECT_EQ(store.GetString("UserLevel1"), text) << "nothing is written before the player leaves";
        EXPECT_EQ(store.GetInt("ProgressLevel"), 7);
        EXPECT_EQ(store.GetInt("audioPlayer1"), 5);
        EXPECT_EQ(store.GetString("Nick"), "Ann");
        EXPECT_EQ(store.GetString("UserLevel2"), "keep");
    }
}

TEST(ClassicEditor, StartingAGameSavesAndGoesToTheBattleOrToLevelSelection) {
    struct Case {
        int maxOpened;
        const char* scene;
    };
    for (const Case& c : {Case{1, "3_Game"}, Case{2, "3_Game"}, Case{3, "2_SelectLevel"}}) {
        Editor e(c.maxOpened);
        e.Paint(10, 10);
        e.editor().Button_StartGame();
        e.g.t.RunFrames(2);
        EXPECT_EQ(e.g.t->ActiveScene(), c.scene) << c.maxOpened;
        EXPECT_EQ(e.g.run().constructedLevel, 1);
        EXPECT_EQ(ClassicLevelText::ParseUserLevel(e.store().GetString("UserLevel1")).TileAt(11, 11),
                  ClassicTile::Brick);
        if (c.maxOpened < 3) {
            EXPECT_EQ(e.g.run().currentLevelNumber, 0) << "level 0 plays with level 1's enemies";
        } else {
            // The two highest opened levels are barred: the map waits for another level's enemies.
            auto* select = e.g.t->FindObjectOfType<ClassicSelectLevel>();
            ASSERT_NE(select, nullptr);
            EXPECT_FALSE(select->LevelButton(3)->GetComponent<UIButton>()->Interactable());
            EXPECT_FALSE(select->LevelButton(2)->GetComponent<UIButton>()->Interactable());
            EXPECT_TRUE(select->LevelButton(1)->GetComponent<UIButton>()->Interactable());
        }
    }
}

TEST(ClassicEditor, APaintedMapIsKeptASecondAfterTheLastChange) {
    Editor e;
    e.Paint(7, 7);
    e.g.t.RunSeconds(0.5);
    EXPECT_EQ(e.store().GetString("UserLevel1", "(none)"), "(none)");
    e.g.t.RunSeconds(0.7);
    EXPECT_EQ(ClassicLevelText::ParseUserLevel(e.store().GetString("UserLevel1")).TileAt(8, 8), ClassicTile::Brick);
}

TEST(ClassicEditor, ThePointerPaintsTheCellUnderIt) {
    // Every cell, at its centre and near each of its corners: the cell the tile covers.
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 26; ++c) {
            const Vec2 centre = ClassicEditor::CellCentre(r, c);
            for (Vec2 d :
                 {Vec2{0, 0}, Vec2{-0.45f, 0.45f}, Vec2{0.45f, 0.45f}, Vec2{-0.45f, -0.45f}, Vec2{0.45f, -0.45f}})
                ASSERT_EQ(ClassicEditor::TargetCell(centre + d), centre)
                    << "row " << r << " column " << c << " at " << d.x << "," << d.y;
        }
    // A point on the line between two cells goes to the one right of it or above it.
    EXPECT_EQ(ClassicEditor::TargetCell({0, 0}), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(ClassicEditor::TargetCell({-13, 13}), (Vec2{-12.5f, 13.5f}));
}

// The field spans screen x 272 ... 688 and y 62 ... 478, 16 pixels a cell.
float CellLeft(int column) { return 272.0f + 16.0f * static_cast<float>(column); }
float CellTop(int row) { return 62.0f + 16.0f * static_cast<float>(row); }

// Through the screen: a tap at a cell's centre or just inside any of its corners paints that
// cell, along the edges of the grid as well as inside it.
TEST(ClassicEditor, ATapPaintsTheCellUnderTheFinger) {
    Editor e(1, "", true);
    InputState& in = e.g.t->input();
    // Top row, left column, right column, bottom corners and the middle (the spawn points hold
    // the top row's corners and middle).
    const std::pair<int, int> cells[] = {{0, 5}, {0, 20}, {6, 0}, {20, 0}, {10, 10}, {13, 25}, {25, 0}, {25, 25}};
    const std::pair<float, float> spots[] = {{8, 8}, {1, 1}, {15, 1}, {1, 15}, {15, 15}};
    for (auto [row, column] : cells)
        for (auto [dx, dy] : spots) {
            const float x = CellLeft(column) + dx, y = CellTop(row) + dy;
            in.PointerDown(1, x, y);
            e.g.t.RunFrames(1);
            in.PointerUp(1, x, y);
            e.g.t.RunFrames(1);
            EXPECT_EQ(e.Tiles(), 1) << "row " << row << " column " << column << " at +" << dx << ",+" << dy;
            EXPECT_EQ(e.At(row, column), "Block_Brick(Clone)")
                << "row " << row << " column " << column << " at +" << dx << ",+" << dy;
            e.editor().ClearLevel();
        }
}

// Through the screen: a fast finger drag paints every cell it crosses, a tap just past the
// grid's top edge paints nothing, and keys move the cursor, paint, and leave the grid for the
// brush buttons beside it.
TEST(ClassicEditor, FingersAndKeysPaintThroughTheScreen) {
    Editor e(1, "", true);
    InputState& in = e.g.t->input();
    auto screenX = [](int column) { return CellLeft(column) + 8; };
    const float y = CellTop(10) + 8;
    // Row 10, from column 3 to 23, in four moves of 80 pixels (five cells each).
    in.PointerDown(1, screenX(3), y);
    e.g.t.RunFrames(1);
    for (int i = 1; i <= 4; ++i) {
        in.PointerMove(1, screenX(3) + 80.0f * static_cast<float>(i), y);
        e.g.t.RunFrames(1);
    }
    in.PointerUp(1, screenX(23), y);
    e.g.t.RunFrames(1);
    for (int c = 0; c < 26; ++c)
        EXPECT_EQ(e.At(10, c), c >= 3 && c <= 23 ? "Block_Brick(Clone)" : "") << "column " << c;
    in.PointerDown(1, screenX(12), 62 - 3);  // just above the top row
    e.g.t.RunFrames(1);
    in.PointerUp(1, screenX(12), 62 - 3);
    e.g.t.RunFrames(1);
    EXPECT_EQ(e.Tiles(), 21);

    auto* events = EventSystem::Of(e.g.t.engine());
    auto* cursor = e.g.t->FindObjectOfType<ClassicEditorCursor>();
    ASSERT_EQ(events->currentSelectedGameObject(), &cursor->gameObject());
    auto key = [&](Key k) {
        in.PressKey(k);
        e.g.t.RunFrames(1);
        in.ReleaseKey(k);
        e.g.t.RunFrames(1);
    };
    cursor->row = 2;
    cursor->column = 0;
    e.editor().Button_ChangeCurrentBrush("water");
    key(Key::Right);
    key(Key::Space);
    EXPECT_EQ(e.At(2, 1), "Block_Water(Clone)");
    in.PressKey(Key::Space);  // held while moving: paints as it goes
    e.g.t.RunFrames(1);
    key(Key::Down);
    key(Key::Down);
    in.ReleaseKey(Key::Space);
    e.g.t.RunFrames(1);
    EXPECT_EQ(e.At(3, 1), "Block_Water(Clone)");
    EXPECT_EQ(e.At(4, 1), "Block_Water(Clone)");
    // A held arrow repeats after a moment.
    in.PressKey(Key::Down);
    e.g.t.RunFrames(1);
    e.g.t.RunSeconds(0.6);
    in.ReleaseKey(Key::Down);
    e.g.t.RunFrames(1);
    EXPECT_GE(cursor->row, 7);
    key(Key::Left);
    key(Key::Left);  // off the grid's left edge: onto the brushes
    GameObject* sel = events->currentSelectedGameObject();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->name.rfind("Brush_", 0), 0u) << sel->name;
    key(Key::Enter);
    EXPECT_NE(e.editor().brush, "Block_Water");
}

}  // namespace
}  // namespace iv
