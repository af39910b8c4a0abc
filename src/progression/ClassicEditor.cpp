#include "progression/ClassicEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/ClassicGame.h"
#include "battle/ClassicLevelText.h"
#include "battle/TileTemplates.h"
#include "game/AudioModule.h"
#include "game/ConfirmDialog.h"
#include "game/Tags.h"
#include "game/UserProfileModule.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRawImage.h"

namespace iv {

namespace {

// Tags of what the brush may paint over or erase; the eagle and the spawn points carry none.
bool IsTileTag(const std::string& tag) { return IsOneOf(tag, kTileTags); }

ClassicTile TileOfObject(const GameObject& o) {
    // The placed tiles by object name, with the tile each is in the stored text.
    for (const TileTemplate& t : kTileTemplates)
        if (o.name == t.instance) return t.tile;
    // The eagle, a spawn point or anything else in the cell: an empty cell, so the row keeps
    // its 26 cells.
    return ClassicTile::None;
}

// Screen pixels between two painted points of a fast stroke: a quarter of a cell, so a swipe
// paints every cell it crosses.
constexpr float kStrokeStep = 4;

}  // namespace

void ClassicEditor::Awake() {
    IronvaleOnline::Awake();
    Bind("Save", [this] { Save(); });
}

void ClassicEditor::OnEnable() {
    if (!firstEnable) return;
    firstEnable = false;
    Button_ChangeCurrentBrush("brick");
    MakeLevel(1);
}

void ClassicEditor::Update() {
    if (!Input(engine().input()).GetButtonDown("Cancel")) return;
    if (ConfirmDialog::IsOpen(engine())) return;  // the dialog's NO takes the key
    if (auto* events = EventSystem::Of(engine()); events && events->inputCaptured) return;
    Button_ExitToMainMenu();
}

// ---- Brushes and modes -----------------------------------------------------------------------

void ClassicEditor::Button_ChangeCurrentBrush(const std::string& block) {
    const std::pair<const char*, std::pair<std::string*, ObjectRef*>> brushes[] = {
        {"brick", {&brick, &brickFrame}}, {"armor", {&armor, &armorFrame}}, {"grass", {&grass, &grassFrame}},
        {"water", {&water, &waterFrame}}, {"ice", {&ice, &iceFrame}},       {"empty", {&empty, &emptyFrame}},
    };
    for (auto& [name, fields] : brushes)
        if (GameObject* frame = fields.second->Get()) frame->SetActive(false);
    for (auto& [name, fields] : brushes) {
        if (block != name) continue;
        brush = *fields.first;
        if (GameObject* frame = fields.second->Get()) frame->SetActive(true);
    }
}

void ClassicEditor::Button_Replace() {
    replace = !replace;
    if (GameObject* shown = buttonReplace.Get()) shown->SetActive(replace);
    if (GameObject* indicator = recycleImage.Get())
        if (auto* renderer = indicator->GetComponent<SpriteRenderer>())
            renderer->color = replace ? Color{0.5f, 1, 0.5f, 0.61f} : Color{1, 1, 1, 0.31f};
}

// ---- Painting --------------------------------------------------------------------------------

Vec2 ClassicEditor::TargetCell(Vec2 world) {
    // A tile is drawn centred on its cell point (a half-unit point), so the cell under the finger
    // is the unit square that holds the point: its centre is the point's whole part plus a half.
    // A point on a line between two cells goes to the cell right of it or above it.
    const double x = std::floor(static_cast<double>(world.x)) + 0.5;
    const double y = std::floor(static_cast<double>(world.y)) + 0.5;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 ClassicEditor::CellCentre(int row, int column) {
    return {static_cast<float>(column) - levelStartPoint, levelStartPoint - static_cast<float>(row)};
}

bool ClassicEditor::CellUnderScreenPoint(Vec2 screen, const Camera* camera, Vec2& cell) const {
    UIRawImage* area = drawArea.Get();
    auto* rect = area ? area->GetComponent<RectTransform>() : nullptr;
    if (!rect || !rect->ContainsScreenPoint(screen)) return false;
    if (!camera) camera = Camera::Main(engine());
    if (!camera) return false;
    cell = TargetCell(camera->ScreenToWorld(screen));
    // The area may reach past the grid's edge.
    return std::fabs(cell.x) <= levelStartPoint && std::fabs(cell.y) <= levelStartPoint;
}

GameObject* ClassicEditor::TileAt(Vec2 cell) const {
    auto* physics = engine().GetSystem<PhysicsWorld>();
    if (!physics) return nullptr;
    for (Collider2D* c : physics->OverlapPointAll(cell)) {
        GameObject& o = c->gameObject();
        if (!o.IsBeingDestroyed()) return &o;
    }
    return nullptr;
}

bool ClassicEditor::WouldChange(Vec2 cell) const {
    GameObject* found = TileAt(cell);
    if (!found) return brush != empty;
    return IsTileTag(found->tag) && (brush == empty || replace);
}

void ClassicEditor::Paint(Vec2 cell) {
    GameObject* found = TileAt(cell);
    if (!found) {
        if (brush != empty) {
            Draw(cell);
            Changed();
            PaintSound(false);
        }
        return;
    }
    if (!IsTileTag(found->tag)) return;  // the eagle and the spawn points stay
    if (brush == empty || replace) {
        engine().Destroy(*found);
        Changed();
        PaintSound(brush == empty);
    }
    if (brush != empty && replace) Draw(cell);
}

void ClassicEditor::PaintSound(bool erased) {
    // A stroke over many cells ticks at a pace the ear can follow, not once a cell.
    const double now = engine().time().realtimeSinceStartup;
    if (now - lastPaintSound < kPaintSoundSpacing || !sAudio) return;
    lastPaintSound = now;
    sAudio->PlaySoundGeneral(erased ? sAudio->sndMenu_2 : sAudio->sndMenu_Move, 0.5f);
}

void ClassicEditor::Draw(Vec2 worldCoordinates) {
    GameObject* tile = engine().Instantiate(brush, {worldCoordinates.x, worldCoordinates.y, 0});
    if (tile && levelMap) tile->SetParent(levelMap.Get(), true);
}

void ClassicEditor::Stroke(const PointerEventData& eventData, bool fromLast) {
    const Vec2 to = eventData.position;
    const Vec2 from = fromLast ? lastScreen : to;
    lastScreen = to;
    if (!fromLast) hasLastCell = false;
    const Vec2 d = to - from;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / kStrokeStep)));
    for (int i = fromLast ? 1 : steps; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Vec2 cell;
        if (!CellUnderScreenPoint({from.x + d.x * t, from.y + d.y * t}, eventData.pressEventCamera.Get(), cell))
            continue;
        // A stroke paints each cell it enters once, not again on every small move inside it.
        if (hasLastCell && cell.x == lastCell.x && cell.y == lastCell.y) continue;
        hasLastCell = true;
        lastCell = cell;
        Paint(cell);
    }
}

void ClassicEditor::OnPointerDown(const PointerEventData& eventData) { Stroke(eventData, false); }

void ClassicEditor::OnDrag(const PointerEventData& eventData) { Stroke(eventData, true); }

void ClassicEditor::AskToClear() {
    ComponentRef<ClassicEditor> self(this);
    ConfirmDialog::Ask(engine(), "CLEAR THE WHOLE MAP? IT CANNOT BE UNDONE.", "CLEAR", [self] {
        if (self) self->ClearLevel();
    });
}

void ClassicEditor::ClearLevel() {
    // At once, so that the cells read as empty right away.
    for (const TileTemplate& t : kTileTemplates)
        while (GameObject* tile = engine().Find(t.instance)) engine().DestroyImmediate(*tile);
    Changed();
}

void ClassicEditor::Changed() {
    // Written a second after the last change as well as on leaving: a game closed in the
    // editor keeps the map.
    CancelInvoke("Save");
    Invoke("Save", 1.0);
}

// ---- Stored map ------------------------------------------------------------------------------

const std::string& ClassicEditor::TemplateFor(int tile) const {
    static const std::string none;
    switch (static_cast<ClassicTile>(tile)) {
        case ClassicTile::Brick: return brick;
        case ClassicTile::Armor: return armor;
        case ClassicTile::Grass: return grass;
        case ClassicTile::Ice: return ice;
        case ClassicTile::Water: return water;
        case ClassicTile::GrayBlock: return grayBlock;
        case ClassicTile::IceWater: return iceWater;
        case ClassicTile::None: break;
    }
    return none;
}

void ClassicEditor::MakeLevel(int levelNumber) {
    KeyValueStore* store = StoreSystem::Of(engine());
    const std::string key = "UserLevel" + std::to_string(levelNumber);
    const std::string stored = store ? store->GetString(key, "") : "";
    const ClassicLevelText level = ClassicLevelText::ParseUserLevel(stored);
    if (level.rows.empty() && stored.find_first_not_of(" \t\r\n") == std::string::npos) return;  // nothing yet
    const std::vector<std::string> problems = level.Problems();
    if (problems.empty()) {
        ConstructLevel(level);
        return;
    }
    // A map the editor cannot read whole opens as an empty field; the text is kept aside, and
    // the player's other saves are not touched.
    const std::string aside = key + ".damaged";
    const bool kept = store && store->SetString(aside, stored);
    logging::Writef(LogLevel::Warn, "the stored map %s is damaged (%s); the editor opens an empty field%s", key.c_str(),
                    problems.front().c_str(), kept ? (", the old text is kept as " + aside).c_str() : "");
}

void ClassicEditor::ConstructLevel(const ClassicLevelText& level) {
    for (size_t r = 0; r < level.rows.size(); ++r)
        for (size_t c = 0; c < level.rows[r].size(); ++c) {
            const std::string& name = TemplateFor(static_cast<int>(level.rows[r][c].tile));
            if (name.empty()) continue;
            const Vec2 at = CellCentre(static_cast<int>(r), static_cast<int>(c));
            // Under the eagle or a spawn point a tile could be neither seen nor erased.
            if (TileAt(at)) continue;
            GameObject* tile = engine().Instantiate(name, {at.x, at.y, 0});
            if (tile && levelMap) tile->SetParent(levelMap.Get(), true);
        }
}

std::string ClassicEditor::LevelText() const {
    std::vector<std::vector<ClassicTile>> grid(kFieldSize, std::vector<ClassicTile>(kFieldSize, ClassicTile::None));
    for (int r = 0; r < kFieldSize; ++r)
        for (int c = 0; c < kFieldSize; ++c)
            if (GameObject* o = TileAt(CellCentre(r, c)))
                grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = TileOfObject(*o);
    return ClassicLevelText::FormatUserLevel(grid);
}

void ClassicEditor::Save() {
    CancelInvoke("Save");
    if (KeyValueStore* store = StoreSystem::Of(engine())) store->SetString(kStoreKey, LevelText());
}

// ---- Leaving ---------------------------------------------------------------------------------

void ClassicEditor::Button_StartGame() {
    Save();
    Run().constructedLevel = 1;
    const int opened = sUserProfile ? sUserProfile->playerMaxOpenedLevel : 1;
    if (opened > 2)
        engine().LoadScene("2_SelectLevel");
    else
        ClassicGame::StartLevel(engine(), 0);
}

void ClassicEditor::Button_ExitToMainMenu() {
    Save();
    engine().LoadScene("1_Menu");
}

}  // namespace iv
