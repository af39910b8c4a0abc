// The desktop level editor: brushes, where a click lands and when it is refused, erasing, and
// the level.csv it saves and loads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "leveltools/EditorRig.h"
#include "leveltools/LevelCsv.h"
#include "platform/core/TextFiles.h"

namespace iv::test {
namespace {

using Placed = std::vector<std::pair<std::string, Vec3>>;

std::string Read(const std::string& path) { return ReadTextFile(path).value_or("<missing>"); }

// The same drag is made three times: on the starting view, where it must do nothing, on the
// working view, where it paints, and over the finished row, where it must change nothing.
TEST(LevelEditorNet, PaintsOnlyThroughTheWorkingCameraAndNeverOverACollider) {
    EditorRig r;
    EXPECT_EQ(r.editor().brush, "Block_Gray") << "the first frame's brush";
    r.Drag(MouseButton::Left, {5, -5}, {9, -5});
    EXPECT_TRUE(r.Placed().empty()) << "the overview is on: dragging paints nothing";

    r.SwitchToWorkingView();
    r.Drag(MouseButton::Left, {5, -5}, {9, -5});
    Placed row;
    for (int x = 5; x <= 9; ++x) row.emplace_back("Block_Gray(Clone)", Vec3{static_cast<float>(x), -5, 0});
    EXPECT_EQ(r.Placed(), row) << "one block on each grid point of the trail";

    r.Press(Key::Num3);
    // (7.2, -5.1) rounds to (7, -5), which is taken. With the armor brush chosen, a replaced or
    // added block would show up as a different name or a longer list.
    r.Click(MouseButton::Left, {7.2f, -5.1f});
    r.Drag(MouseButton::Left, {5, -5}, {9, -5});
    EXPECT_EQ(r.Placed(), row) << "a point that holds a collider takes nothing";
}

TEST(LevelEditorNet, ABrushLandsOnTheNearestGridPointHalvesToEven) {
    struct Case {
        Key key;
        Vec2 at;
        std::string name;
        Vec3 lands;
    };
    const Case cases[] = {
        {Key::Num2, {2.5f, -4.5f}, "Block_Brick(Clone)", {2, -4, 0}},
        {Key::Num2, {3.5f, -4.49f}, "Block_Brick(Clone)", {4, -4, 0}},
        {Key::F, {6.4f, -6.6f}, "Flag(Clone)", {6, -7, 0}},
        {Key::G, {3.3f, -7.6f}, "Gerb(Clone)", {3.5f, -8.5f, 0}},
        {Key::T, {20.5f, -3.5f}, "Tank(Clone)", {20.5f, -4.5f, 0}},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps earlier objects out of the list and out of the way of
        // the click.
        EditorRig r;
        r.SwitchToWorkingView();
        r.Press(c.key);
        r.Click(MouseButton::Left, c.at);
        EXPECT_EQ(r.Placed(), (Placed{{c.name, c.lands}})) << c.name << " at " << c.at.x << ", " << c.at.y;
    }
}

TEST(LevelEditorNet, ATwoByTwoBrushIsRefusedNearACollider) {
    struct Case {
        const char* what;
        Vec2 tile;  // a gray block already there
    };
    const Case cases[] = {
        {"within 0.5 of (p.x + 0.8, p.y - 0.8)", {4, -8}},
        {"below that circle's reach", {4, -9}},
        {"in the block's far row, out of the circle's reach", {3, -9}},
    };
    for (const Case& c : cases) {
        EditorRig r;
        r.SwitchToWorkingView();
        r.Click(MouseButton::Left, c.tile);
        r.Press(Key::G);
        r.Click(MouseButton::Left, {3.3f, -7.6f});
        // The one object left is the gray tile.
        EXPECT_EQ(r.Placed().size(), 1u) << c.what;
    }
    // Column 2 touches the block's left edge without sharing a cell. This guards against a test so
    // wide that blocks could not be placed side by side.
    EditorRig r;
    r.SwitchToWorkingView();
    r.Click(MouseButton::Left, {2, -8});  // beside the block, left of it
    r.Press(Key::N);
    r.Click(MouseButton::Left, {3.3f, -7.6f});
    EXPECT_EQ(r.Placed().size(), 2u) << "a neighbour that only borders the block does not refuse it";
}

// A brick is built from smaller pieces with colliders, so a right click hits a piece and has to
// remove the parent with all of them. Armor beside it shows that the erase goes no further than
// the brick.
TEST(LevelEditorNet, ErasingTakesTheWholeBrickFromAQuarterAndSparesUi) {
    EditorRig r;
    r.SwitchToWorkingView();
    r.Press(Key::Num2);
    r.Click(MouseButton::Left, {5, -5});
    r.Press(Key::Num3);
    r.Click(MouseButton::Left, {6, -5});
    r.Click(MouseButton::Left, {7, -5});
    ASSERT_EQ(r.Placed().size(), 3u);

    r.Click(MouseButton::Right, {5.2f, -5.3f});  // the lower right quarter
    EXPECT_EQ(r.Placed(), (Placed{{"Block_Armor(Clone)", {6, -5, 0}}, {"Block_Armor(Clone)", {7, -5, 0}}}));
    EXPECT_EQ(r.g.t->Find("Block_Brick_1"), nullptr) << "no quarter is left behind";

    // Find returns the first match, so just one of the two blocks with this name is retagged. The
    // drag then crosses both, and the tag alone decides which one stays.
    r.g.t->Find("Block_Armor(Clone)")->tag = "UI";  // the first, at (6, -5)
    r.Drag(MouseButton::Right, {6, -5}, {7, -5});
    EXPECT_EQ(r.Placed(), (Placed{{"Block_Armor(Clone)", {6, -5, 0}}})) << "the object tagged UI stays";
}

TEST(LevelEditorNet, TheRightClickThatSwitchesViewsErasesNothing) {
    EditorRig r;
    r.SwitchToWorkingView();
    r.Click(MouseButton::Left, {10, -10});
    // A second editor on the same files starts on the overview again.
    r.editor().SaveClickButton();
    // The second editor loads the saved map into a scene of its own, with the working camera still
    // off.
    EditorRig again(r.folder);
    ASSERT_EQ(again.Placed().size(), 1u);
    // The position is taken through the working camera, so once the view has switched, the pointer
    // is exactly over the tile. A press that was still allowed to erase would hit it.
    const Vec2 s = again.working().WorldToScreen({10, -10});
    again.g.t->input().MouseDown(MouseButton::Right, s.x, s.y);
    // The button stays down for ten frames, so the erase must stay blocked for the whole press and
    // not just in the frame of the switch.
    again.Frame(10);
    EXPECT_TRUE(again.working().enabled());
    EXPECT_EQ(again.Placed().size(), 1u) << "the press was aimed at the overview";
    // Erasing becomes possible after this release; the click that follows is a new press.
    again.g.t->input().MouseUp(MouseButton::Right, s.x, s.y);
    again.Frame();
    again.Click(MouseButton::Right, {10, -10});
    EXPECT_TRUE(again.Placed().empty()) << "the next press erases";
}

// Input goes straight to the engine so that two keys and the mouse button all arrive in one frame.
// U is sent before 7, yet 7 wins, so the table decides and not the order of pressing.
TEST(LevelEditorNet, BrushKeysFirstInTableOrderWinAndApplyFromTheNextFrame) {
    EditorRig r;
    r.SwitchToWorkingView();
    r.MouseOver({12, -12});
    r.g.t->input().PressKey(Key::U);
    r.g.t->input().PressKey(Key::Num7);
    r.g.t->input().MouseDown(MouseButton::Left, r.working().WorldToScreen({12, -12}).x,
                             r.working().WorldToScreen({12, -12}).y);
    r.Frame();
    EXPECT_EQ(r.editor().brush, "Block_Water") << "7 comes before U in the table";
    // Painting runs with the brush as it stood before the keys were read, here the starting gray
    // block.
    EXPECT_EQ(r.Placed(), (Placed{{"Block_Gray(Clone)", {12, -12, 0}}})) << "the frame painted with the old brush";
}

TEST(LevelEditorNet, SavingAnEmptyMapWrites100LinesOf100EmptyCells) {
    EditorRig r;
    r.editor().SaveClickButton();
    const std::string text = Read(r.File("level.csv"));
    EXPECT_EQ(text, EmptyLevelText());
    // Each line is 100 times "-,", which is 200 bytes, and 99 line feeds join the 100 lines:
    // 20,099 bytes.
    EXPECT_EQ(text.size(), 100u * 200u + 99u);
    EXPECT_NE(text.back(), '\n') << "no line feed after the last line";
    EXPECT_FALSE(std::filesystem::exists(r.File("level.bkp"))) << "there was nothing to keep";
}

// One stroke for each brush key, spaced so that no 2 x 2 object covers another's cells. Water at
// (100, -100) tests the last cell of the last line, where an off-by-one in saving or loading would
// lose it.
TEST(LevelEditorNet, PaintSaveRestartGivesTheSameTilesAndMarkers) {
    EditorRig r;
    r.SwitchToWorkingView();
    const std::tuple<Key, Vec2> strokes[] = {
        {Key::Num1, {1, -1}}, {Key::Num2, {2, -1}}, {Key::Num3, {3, -1}},     {Key::Num4, {4, -1}},
        {Key::Num5, {5, -1}}, {Key::Num6, {6, -1}}, {Key::Num7, {100, -100}}, {Key::G, {10, -10}},
        {Key::N, {20, -3}},   {Key::U, {30, -30}},  {Key::P, {40, -40}},      {Key::F, {7, -2}},
        {Key::T, {50, -50}},
    };
    for (const auto& [key, at] : strokes) {
        r.Press(key);
        r.Click(MouseButton::Left, at);
    }
    const Placed painted = r.Placed();
    // All 13 strokes must have landed; a refused one would otherwise be missing from both sides of
    // the comparison below.
    ASSERT_EQ(painted.size(), 13u);
    r.editor().SaveClickButton();
    const std::string saved = Read(r.File("level.csv"));

    EditorRig again(r.folder);
    Placed expected;
    // The tank is saved as "-", so it cannot return. The other twelve must keep their names and
    // positions.
    for (const auto& p : painted)
        if (p.first != "Tank(Clone)") expected.push_back(p);
    EXPECT_EQ(again.Placed(), expected) << "everything but the tank, which has no code, comes back in place";

    again.editor().SaveClickButton();
    // A 2 x 2 marker is written into four cells but has to load as one object. Loading it as
    // several, or shifted, would change this second save.
    EXPECT_EQ(Read(again.File("level.csv")), saved) << "a loaded map saves as it was read";
    // The file replaced by this save was the first save, so the backup equals it as well.
    EXPECT_EQ(Read(again.File("level.bkp")), saved) << "the previous file is kept";
}

TEST(LevelEditorNet, EveryGridPointWritesExactlyOneCell) {
    EditorRig r;
    r.SwitchToWorkingView();
    r.Press(Key::F);
    r.Click(MouseButton::Left, {3, -2});
    r.Press(Key::T);
    r.Click(MouseButton::Left, {10, -2});  // covers columns 10, 11 of lines 2, 3
    r.Press(Key::P);
    r.Click(MouseButton::Left, {20, -2});
    r.editor().SaveClickButton();

    const auto lines = LevelCsv::Parse(Read(r.File("level.csv")));
    ASSERT_EQ(lines.size(), 100u);
    // Asserted, not just expected, because the checks below index straight into these lines.
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i].size(), 101u) << "line " << i + 1;
    EXPECT_EQ(lines[1][2], "F");
    EXPECT_EQ(lines[1][9], "-") << "a tank writes an empty cell";
    EXPECT_EQ(lines[2][10], "-");
    EXPECT_EQ(lines[1][19], "P");
    EXPECT_EQ(lines[2][20], "P") << "a 2 x 2 marker writes its code in each of its cells";
    EXPECT_EQ(lines[1][100], "") << "the piece after the last comma";
}

// Each save moves the contents along by one: after the second save the backup holds the first map,
// after the third it holds the second. The backup is made before level.csv is touched, so a
// failure there can still leave the map as it was.
TEST(LevelEditorNet, SavingKeepsThePreviousFileAndAFailedBackupStopsTheSave) {
    EditorRig r;
    r.SwitchToWorkingView();
    r.Click(MouseButton::Left, {1, -1});
    r.editor().SaveClickButton();
    const std::string first = Read(r.File("level.csv"));
    r.Click(MouseButton::Left, {2, -1});
    r.editor().SaveClickButton();
    const std::string second = Read(r.File("level.csv"));
    // Makes sure the two saves differ; with equal texts the backup checks would prove nothing.
    EXPECT_NE(first, second);
    EXPECT_EQ(Read(r.File("level.bkp")), first);
    r.Click(MouseButton::Left, {3, -1});
    r.editor().SaveClickButton();
    EXPECT_EQ(Read(r.File("level.bkp")), second) << "an existing level.bkp never stops a save";

    // A folder where the backup should go: the old map cannot be kept, so it is not replaced.
    const std::string third = Read(r.File("level.csv"));
    // The file has to go first, since a directory cannot be created under a name already in use.
    std::filesystem::remove(r.File("level.bkp"));
    std::filesystem::create_directory(r.File("level.bkp"));
    r.Click(MouseButton::Left, {4, -1});
    r.editor().SaveClickButton();
    // The editor now holds a fourth tile, but the file must still show three, and the status must
    // tell the user.
    EXPECT_EQ(Read(r.File("level.csv")), third);
    EXPECT_NE(r.editor().Status().find("not saved"), std::string::npos) << r.editor().Status();
}

// A folder named level.csv: the editor says it cannot read it, and a save neither replaces the
// backup with an empty copy of the folder nor the folder itself.
TEST(LevelEditorNet, AFolderNamedLevelCsvLeavesTheBackupAlone) {
    TempDir dir;
    // Created before the editor starts, so the failed read happens during its start-up load.
    std::filesystem::create_directory(dir.File("level.csv"));
    // Recognisable contents, so that an overwritten or emptied backup would show.
    std::ofstream(dir.File("level.bkp"), std::ios::binary) << "2,2,\n";
    EditorRig r(dir.Path());
    EXPECT_NE(r.editor().Status().find("cannot read"), std::string::npos) << r.editor().Status();
    r.SwitchToWorkingView();
    r.Click(MouseButton::Left, {1, -1});
    r.editor().SaveClickButton();
    EXPECT_EQ(Read(dir.File("level.bkp")), "2,2,\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("level.csv")));
    EXPECT_NE(r.editor().Status().find("not saved"), std::string::npos) << r.editor().Status();
}

// A missing file is a normal start with its own status text, unlike a file that exists but holds
// cells without a code.
TEST(LevelEditorNet, AStartWithoutAFileIsEmptyAndAFileWithStrayCellsSaysSo) {
    EditorRig r;
    EXPECT_TRUE(r.Placed().empty());
    EXPECT_EQ(r.editor().Status(), "new map: no level.csv yet");

    TempDir dir;
    ASSERT_TRUE(std::filesystem::exists(dir.Path()));
    {
        // The inner block ends the stream's life, so the text is on disk before the editor loads
        // it.
        std::ofstream out(dir.File("level.csv"), std::ios::binary);
        out << " 2 ,x,\r\n-,-,G,\r\n";
    }
    EditorRig loaded(dir.Path());
    EXPECT_EQ(loaded.Placed(), (Placed{{"Block_Brick(Clone)", {1, -1, 0}}, {"Gerb(Clone)", {3.5f, -2.5f, 0}}}));
    EXPECT_NE(loaded.editor().Status().find("1 cell holds no code"), std::string::npos) << loaded.editor().Status();
}

}  // namespace
}  // namespace iv::test
