// The desktop level editor for tests: the game booted into "LevelEditor" on a manual clock with
// its data folder in a temporary folder (or one the test gives, to restart on the same files).
// The mouse is placed at map points through the working camera; each step runs one frame.
//
//   EditorRig r;
//   r.SwitchToWorkingView();
//   r.Press(Key::Num2);
//   r.Drag(MouseButton::Left, {5, -10}, {9, -10});
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "leveltools/LevelEditorCameraControl.h"
#include "leveltools/LevelEditorNet.h"
#include "support/GameHarness.h"

namespace iv::test {

class EditorRig {
public:
    // dataFolder empty: the rig's own temporary folder.
    explicit EditorRig(std::string dataFolder = "");

    GameHarness g;
    std::string folder;
    LevelEditorNet& editor() { return *editorRef; }
    LevelEditorCameraControl& cameras() { return *camerasRef; }
    Camera& working() { return *editorRef->camDynamic; }

    // Runs frames; input written before one is seen by it, edges included.
    void Frame(int n = 1) { g.t.RunFrames(n); }
    // The mouse over a map point as the working camera sees it (no frame runs).
    void MouseOver(Vec2 mapPoint);
    void Press(Key key);
    // Button down at the point, one frame, button up, one frame.
    void Click(MouseButton button, Vec2 mapPoint);
    // Button down at `from`, then one frame at each step of a tenth of a cell to `to`, then up.
    void Drag(MouseButton button, Vec2 from, Vec2 to);
    // The right-click that switches the overview off, on an empty corner of the map.
    void SwitchToWorkingView();

    // Every object made from a template that is still there: name and position, by name then
    // position.
    std::vector<std::pair<std::string, Vec3>> Placed();
    std::string File(const char* name) const { return folder + "/" + name; }

private:
    ComponentRef<LevelEditorNet> editorRef;
    ComponentRef<LevelEditorCameraControl> camerasRef;
};

// A level CSV of the editor's shape: 100 lines of 100 "-," cells, no line feed after the last,
// with the cells given set as (column, line, code).
std::string EmptyLevelText();
std::string LevelTextWith(const std::vector<std::tuple<int, int, std::string>>& cells);

}  // namespace iv::test
