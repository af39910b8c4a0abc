/*
 * Turns mouse and key input into tiles and markers on a map, and carries that map to and from a
 * CSV file. The scene's objects are themselves the map, with no separate model: placing, erasing
 * and saving ask the physics world what stands at a point. Each frame Update paints or erases
 * first and reads the brush keys last, so a newly chosen brush paints from the next frame on.
 * Loading puts objects at grid points (column, -row) and saving probes the same points. Playing
 * saves first and hands the battle the same text.
 */
#include "leveltools/LevelEditorNet.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "game/Tags.h"
#include "leveltools/LevelCsv.h"
#include "leveltools/LevelCsvPlay.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "platform/storage/AtomicTextFile.h"
#include "platform/ui/EventSystem.h"

namespace iv {

namespace {
// A 2 x 2 marker must not reach into a neighbour's cell: a hair less than its full size.
constexpr float kBlockProbe = 1.9f;
}  // namespace

float LevelEditorNet::Nearest(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v))); }

void LevelEditorNet::Start() {
    ConstructLevel();
    brush = objGrayBlock;
}

// An unknown folder must give an empty path, not "/level.csv", which would point at the root;
// ConstructLevel and Save stop on it.
std::string LevelEditorNet::FilePath(const char* name) const {
    auto* services = engine().GetSystem<Services>();
    const std::string folder = services ? services->application().DataFolder() : "";
    return folder.empty() ? "" : folder + "/" + name;
}

void LevelEditorNet::SetStatus(const std::string& line) {
    status = line;
    if (statusText) statusText->text = line;
    logging::Writef(LogLevel::Warn, "level editor: %s", line.c_str());
}

// Unset templates are empty strings, so without the first test an empty brush would match any of
// them. The flag is left out and takes one cell.
bool LevelEditorNet::IsTwoByTwo(const std::string& t) const {
    return !t.empty() && (t == objGerb || t == objPlayer || t == objNPC || t == objPortal || t == objTank);
}

Vec2 LevelEditorNet::MapPointUnderMouse() const {
    Camera* cam = camDynamic.Get();
    if (!cam) return {};
    Input in(engine().input());
    return cam->ScreenToWorld({in.MouseX(), in.MouseY()});
}

bool LevelEditorNet::PointerOverUi() const {
    auto* events = EventSystem::Of(engine());
    if (!events) return false;
    Input in(engine().input());
    return in.MousePresent() && events->RaycastTop({in.MouseX(), in.MouseY()}) != nullptr;
}

// A 2 x 2 marker is centred half a cell right of and below its grid point, so it covers that cell
// and its neighbours to the right, below and diagonally between. With p = (3.2, -4.3) the marker
// goes to (3.5, -4.5); the circle is centred at (4, -5.1), and the box spans x 2.55 to 4.45 and y
// -5.45 to -3.55.
bool LevelEditorNet::Placement(Vec2 p, Vec3& at) const {
    const bool block = IsTwoByTwo(brush);
    at = block ? Vec3{Nearest(p.x) + 0.5f, Nearest(p.y) - 0.5f, 0} : Vec3{Nearest(p.x), Nearest(p.y), 0};
    auto* physics = engine().GetSystem<PhysicsWorld>();
    if (!physics) return true;
    std::vector<Collider2D*> found;
    // Tests the mouse point itself, not the rounded one. A collider just painted there refuses the
    // next frame's paint, so a held button does not stack tiles.
    if (physics->OverlapPoint(p, QueryFilter{}, found) > 0) return false;
    if (!block) return true;
    if (physics->OverlapCircle({p.x + 0.8f, p.y - 0.8f}, 0.5f, QueryFilter{}, found) > 0) return false;
    // The circle alone lets a marker land half over a tile of its block's far row or column.
    return physics->OverlapBox({at.x, at.y}, {kBlockProbe, kBlockProbe}, 0, QueryFilter{}, found) == 0;
}

void LevelEditorNet::Paint(Vec2 p) {
    if (brush.empty()) return;
    Vec3 at;
    if (!Placement(p, at)) return;
    if (GameObject* o = engine().Instantiate(brush, {p.x, p.y, 0})) o->SetPosition(at);
}

// The name test is case-sensitive and matches "Brick" anywhere in the name; such an object without
// a parent is destroyed alone.
void LevelEditorNet::Erase(GameObject& hit) {
    if (TagOf(hit.tag) == Tag::UI) return;
    // A brick is four quarter pieces under one parent: a quarter takes the whole brick with it.
    if (hit.name.find("Brick") != std::string::npos && hit.Parent()) {
        engine().Destroy(*hit.Parent());
        return;
    }
    engine().Destroy(hit);
}

void LevelEditorNet::Update() {
    Input in(engine().input());
    Camera* cam = camDynamic.Get();
    const bool working = cam && cam->IsActiveAndEnabled();
    // Last frame's state is read before it is overwritten. If this right-click switches the
    // cameras, working may already be true, but workedBefore is still false, so the press stays
    // unarmed.
    const bool workedBefore = wasWorking;
    wasWorking = working;
    const Vec2 p = MapPointUnderMouse();
    const bool overUi = PointerOverUi();

    if (in.GetMouseButton(0) && working && !overUi) Paint(p);

    // The right-click that switches the working camera on was aimed at the overview: it erases
    // nothing, and neither does the rest of that press.
    if (in.GetMouseButtonDown(1)) eraseArmed = working && workedBefore;
    if (in.GetMouseButton(1) && eraseArmed && working && !overUi) {
        // Only the first collider's object goes in a frame; with the button held, others at the
        // point follow in later frames.
        std::vector<Collider2D*> hits;
        if (auto* physics = engine().GetSystem<PhysicsWorld>();
            physics && physics->OverlapPoint(p, QueryFilter{}, hits) > 0)
            Erase(hits.front()->gameObject());
    }

    ReadBrushKeys();
}

void LevelEditorNet::ReadBrushKeys() {
    Input in(engine().input());
    const std::pair<Key, const std::string*> keys[] = {
        {Key::Num1, &objGrayBlock}, {Key::Num2, &objBrick},    {Key::Num3, &objArmor}, {Key::Num4, &objGrass},
        {Key::Num5, &objIce},       {Key::Num6, &objWaterIce}, {Key::Num7, &objWater}, {Key::F, &objFlag},
        {Key::G, &objGerb},         {Key::N, &objNPC},         {Key::P, &objPortal},   {Key::T, &objTank},
        {Key::U, &objPlayer},
    };
    // Of several keys pressed in one frame, the earliest in the table wins. A key whose template
    // is unset leaves an empty brush, and Paint then does nothing.
    for (const auto& [key, brushTemplate] : keys)
        if (in.GetKeyDown(key)) {
            brush = *brushTemplate;
            return;
        }
}

void LevelEditorNet::ConstructLevel() {
    const std::string path = FilePath(kLevelFile);
    std::error_code ec;
    // With ec passed, exists reports a failure as false instead of throwing, so a path that cannot
    // be examined also counts as a new map.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        SetStatus(path.empty() ? "no data folder: the map cannot be loaded or saved" : "new map: no level.csv yet");
        return;
    }
    std::string error;
    auto text = LevelCsv::ReadFile(path, error);
    if (text) error = LevelCsv::CheckBounds(*text);
    if (!error.empty()) {
        SetStatus((text ? path + ": " + error : error) +
                  "; the map starts empty and a save keeps the old file as level.bkp");
        return;
    }
    auto* physics = engine().GetSystem<PhysicsWorld>();
    const auto lines = LevelCsv::Parse(*text);
    std::vector<Collider2D*> near;
    int made = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        const float y = -1.0f - static_cast<float>(line);
        for (size_t cell = 0; cell < lines[line].size(); ++cell) {
            const std::string& code = lines[line][cell];
            const float x = static_cast<float>(cell + 1);
            const std::string* tile = code == "1"   ? &objGrayBlock
                                      : code == "2" ? &objBrick
                                      : code == "3" ? &objArmor
                                      : code == "4" ? &objGrass
                                      : code == "5" ? &objIce
                                      : code == "6" ? &objWaterIce
                                      : code == "7" ? &objWater
                                                    : nullptr;
            if (tile && !tile->empty() && engine().Instantiate(*tile, {x, y, 0})) ++made;
            const std::string* marker = code == "G"   ? &objGerb
                                        : code == "F" ? &objFlag
                                        : code == "N" ? &objNPC
                                        : code == "P" ? &objPortal
                                        : code == "U" ? &objPlayer
                                                      : nullptr;
            if (!marker || marker->empty()) continue;
            // A 2 x 2 marker is saved as four cells of one code, since the scan meets it at four
            // grid points. The first cell makes it and the others must find it: made from cell (3,
            // -4) it stands at (3.5, -4.5), and the probe for cell (4, -4), centred at (4.1,
            // -4.1), hits it.
            if (physics && physics->OverlapCircle({x + 0.1f, y - 0.1f}, 0.1f, QueryFilter{}, near) > 0) continue;
            // The flag is a one-cell brush: it comes back on its own grid point, where it was painted.
            const Vec3 at = code == "F" ? Vec3{x, y, 0} : Vec3{x + 0.5f, y - 0.5f, 0};
            if (engine().Instantiate(*marker, at)) ++made;
        }
    }
    std::string line = "loaded level.csv: " + std::to_string(made) + " objects";
    if (auto strays = LevelCsv::FindStrays(lines); strays.count > 0) line += "; " + strays.Describe();
    SetStatus(line);
}

std::string LevelEditorNet::LevelText() const {
    auto* physics = engine().GetSystem<PhysicsWorld>();
    QueryFilter filter;
    filter.layerMask = scanLayerMask;
    filter.minDepth = 0;
    filter.maxDepth = 1;
    std::vector<Collider2D*> found;
    std::string text;
    // Room for a code and a comma per cell and a line feed per line: 100 * 201 = 20100 characters,
    // one more than needed, as the last line has no line feed.
    text.reserve(static_cast<size_t>(LevelCsv::kGridSize) * (2 * LevelCsv::kGridSize + 1));
    for (int row = 1; row <= LevelCsv::kGridSize; ++row) {
        for (int column = 1; column <= LevelCsv::kGridSize; ++column) {
            const Vec2 point{static_cast<float>(column), -static_cast<float>(row)};
            if (physics && physics->OverlapPoint(point, filter, found) > 0)
                text += LevelCsv::CodeForObjectName(found.front()->gameObject().name);
            else
                text += '-';
            text += ',';
        }
        if (row < LevelCsv::kGridSize) text += '\n';
    }
    return text;
}

bool LevelEditorNet::Save(const std::string& text, std::string& error) {
    const std::string path = FilePath(kLevelFile);
    if (path.empty()) {
        error = "no data folder to save in";
        return false;
    }
    std::error_code ec;
    // The old file is copied, not moved: until the new one is in place, level.csv stays whole.
    if (std::filesystem::exists(path, ec) && !AtomicTextFile::Copy(path, FilePath(kBackupFile), error)) {
        error = "not saved, the previous map could not be kept as level.bkp: " + error;
        return false;
    }
    // Reached only when the backup was made or no earlier file was found, so a failed copy leaves
    // level.csv untouched.
    if (!AtomicTextFile::Write(path, text, error)) {
        error = "not saved: " + error;
        return false;
    }
    return true;
}

void LevelEditorNet::SaveClickButton() {
    std::string error;
    if (Save(LevelText(), error))
        SetStatus("saved " + FilePath(kLevelFile));
    else
        SetStatus(error);
}

void LevelEditorNet::PlayClickButton() {
    std::string error;
    const std::string text = LevelText();
    // The battle replaces this scene: what is not on disk by then is lost.
    if (!Save(text, error)) {
        SetStatus(error + "; not played");
        return;
    }
    std::string summary;
    LevelCsvPlay::Start(engine(), text, kLevelFile, summary);
    SetStatus(summary);
}

}  // namespace iv
