/*
 * Boots the game into the level editor scene and drives it as a user would, by writing mouse and
 * key input and then running frames. Map points go through the working camera's WorldToScreen,
 * even while that camera is switched off, so the tests can speak in map coordinates. The
 * constructor has to finish booting before the editor and camera references are valid, and the
 * input methods depend on them. Placed() reads the result back from the live objects, while the
 * level text helpers build CSV input without a running game.
 */
#include "leveltools/EditorRig.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "scenes/LevelEditorScene.h"

namespace iv::test {

namespace {
GameHarnessOptions EditorScene() {
    GameHarnessOptions o;
    o.scene = scenes::kLevelEditorScene;
    return o;
}
}  // namespace

// The harness g is declared before folder, so its temporary directory already exists when folder
// falls back to it. The data folder is handed over before Boot(), so the editor starts on those
// files.
EditorRig::EditorRig(std::string dataFolder) : g(EditorScene()) {
    folder = dataFolder.empty() ? g.dir.Path() : std::move(dataFolder);
    g.fakes.application->dataFolder = folder;
    g.Boot();
    g.t.RunUntil([&] { return g.t->ActiveScene() == scenes::kLevelEditorScene; }, 10);
    Frame();  // the editor's first frame: the map is loaded
    editorRef = g.t->FindObjectOfType<LevelEditorNet>();
    camerasRef = g.t->FindObjectOfType<LevelEditorCameraControl>();
}

void EditorRig::MouseOver(Vec2 mapPoint) {
    const Vec2 s = working().WorldToScreen(mapPoint);
    g.t->input().PointerMove(Pointer::kMouseId, s.x, s.y);
}

void EditorRig::Press(Key key) {
    g.t->input().PressKey(key);
    Frame();
    g.t->input().ReleaseKey(key);
    Frame();
}

void EditorRig::Click(MouseButton button, Vec2 mapPoint) {
    const Vec2 s = working().WorldToScreen(mapPoint);
    g.t->input().MouseDown(button, s.x, s.y);
    Frame();
    g.t->input().MouseUp(button, s.x, s.y);
    Frame();
}

// Moves in steps of at most a tenth of a cell, so no grid point on the way is jumped over: from
// (5, -5) to (9, -5) the length is 4, which gives 40 steps. A drag of no length still makes one
// move.
void EditorRig::Drag(MouseButton button, Vec2 from, Vec2 to) {
    Vec2 s = working().WorldToScreen(from);
    g.t->input().MouseDown(button, s.x, s.y);
    Frame();
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(length * 10)));
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        MouseOver({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        Frame();
    }
    // Converted again because the frames in between may have moved the camera, as a middle-button
    // drag does.
    s = working().WorldToScreen(to);
    g.t->input().MouseUp(button, s.x, s.y);
    Frame();
}

void EditorRig::SwitchToWorkingView() { Click(MouseButton::Right, {60.3f, -60.3f}); }

// Templates' copies are known by the seven characters "(Clone)" at the end of the name, with at
// least one character before them. Sorting makes the result independent of the order in which
// objects were created.
std::vector<std::pair<std::string, Vec3>> EditorRig::Placed() {
    std::vector<std::pair<std::string, Vec3>> out;
    for (auto& o : g.t->Objects()) {
        if (!o || o->IsBeingDestroyed()) continue;
        const std::string& n = o->name;
        if (n.size() > 7 && n.compare(n.size() - 7, 7, "(Clone)") == 0) out.emplace_back(n, o->Position());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.x, a.second.y) < std::tie(b.first, b.second.x, b.second.y);
    });
    return out;
}

std::string EmptyLevelText() { return LevelTextWith({}); }

// Columns and lines count from 1 and must lie within 1 to 100. When a cell is given twice, the
// later entry wins.
std::string LevelTextWith(const std::vector<std::tuple<int, int, std::string>>& cells) {
    std::vector<std::vector<std::string>> grid(100, std::vector<std::string>(100, "-"));
    for (const auto& [column, line, code] : cells)
        grid[static_cast<size_t>(line - 1)][static_cast<size_t>(column - 1)] = code;
    std::string text;
    for (size_t i = 0; i < grid.size(); ++i) {
        for (const auto& c : grid[i]) text += c + ",";
        if (i + 1 < grid.size()) text += '\n';
    }
    return text;
}

}  // namespace iv::test
