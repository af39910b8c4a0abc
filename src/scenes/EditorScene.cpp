/*
 * Builds the construction editor's screen and the tiles it paints with. RegisterEditorScene
 * registers a template for each tile kind under the scene's name, then BuildEditor as the scene's
 * builder. BuildEditor makes the camera, the field and the canvas, and puts a ClassicEditor and
 * its cursor on the drawing area; the buttons reach that editor through a ComponentRef, so a click
 * does nothing once it is gone. EditorView then reads the editor, the cursor and the input in its
 * late update to place the brush ghost. Brushes are matched by name, so kBrushes, the editor's
 * fields and the templates must agree.
 */
#include "scenes/EditorScene.h"

#include <cmath>
#include <map>

#include "battle/TileTemplates.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIRawImage.h"
#include "progression/ClassicEditor.h"
#include "progression/ClassicEditorCursor.h"
#include "scenes/BattleScene.h"
#include "scenes/BattleTemplates.h"
#include "scenes/ScreenKit.h"

namespace iv::scenes {

namespace {

const Color kBackground = Color::FromBytes(20, 20, 24);
const Color kMuted = Color::FromBytes(160, 168, 192);
const Color kGreen = Color::FromBytes(108, 212, 108);
const Color kPlate = Color::FromBytes(36, 44, 68);

// One brush button. The tile name is also the key under which EditorView finds the ghost's
// picture.
struct Brush {
    const char* block;  // the name Button_ChangeCurrentBrush takes
    const char* label;
    const char* tile;  // template, or the eraser's name
    const char* sprite;
};
// BuildEditor pairs row i with frames[i], so the order must stay brick, armor, grass, water, ice,
// eraser. A new row also needs a frame there and a larger bound on that loop, which is written as
// 6.
constexpr Brush kBrushes[] = {
    {"brick", "BRICK", "Block_Brick", "editor_brick"}, {"armor", "ARMOR", "Block_Armor", "tile_armor"},
    {"grass", "GRASS", "Block_Grass", "tile_grass"},   {"water", "WATER", "Block_Water", "tile_water_0"},
    {"ice", "ICE", "Block_Ice", "tile_ice"},           {"empty", "ERASER", "Eraser", "editor_eraser"},
};
const Color kBrushFrame = Color::FromBytes(156, 200, 255);

// The editor's own tiles: one object and one collider a cell, so a cell reads as one name.
void RegisterEditorTiles(Engine& engine) {
    struct Tile {
        ClassicTile tile;
        const char* sprite;
    };
    // GrayBlock and IceWater have no brush in kBrushes; their template names reach the editor
    // through grayBlock and iceWater.
    for (const Tile& t : {Tile{ClassicTile::Brick, "editor_brick"}, Tile{ClassicTile::Armor, "tile_armor"},
                          Tile{ClassicTile::Grass, "tile_grass"}, Tile{ClassicTile::Ice, "tile_ice"},
                          Tile{ClassicTile::Water, "tile_water_0"}, Tile{ClassicTile::GrayBlock, "tile_gray"},
                          Tile{ClassicTile::IceWater, "tile_icewater"}}) {
        const TileTemplate& row = TileTemplateOf(t.tile);
        // The builder can run long after this loop has ended, so it holds its own copies of the
        // tag and of t instead of references.
        engine.RegisterSceneTemplate(kEditorScene, std::string(row.name),
                                     [tag = std::string(row.tag), t](GameObject& root) {
                                         root.tag = tag;
                                         root.AddComponent<BoxCollider2D>(Vec2{1, 1});
                                         AddSprite(root, t.sprite);
                                     });
    }
}

// Shows where the next paint lands: a ghost of the brush on the cell under the mouse or finger
// (red where painting would change nothing), and the key cursor while keys or the pad are used.
class EditorView : public Component {
public:
    ComponentRef<ClassicEditor> editor;
    ComponentRef<ClassicEditorCursor> cursor;
    ComponentRef<SpriteRenderer> ghost;
    ObjectRef keyCursor;
    std::map<std::string, SpritePtr> brushLooks;
    SpritePtr eraseMark;

    // Chooses one cell from three sources in turn: the key cursor, a finger that is down, then the
    // mouse. The ghost goes there and is coloured by what WouldChange says of the cell. Nothing is
    // painted here.
    void LateUpdate() override {
        ClassicEditor* ed = editor.Get();
        ClassicEditorCursor* cur = cursor.Get();
        SpriteRenderer* g = ghost.Get();
        if (!ed || !cur || !g) return;
        const InputState& in = engine().input();
        const Pointer* mouse = in.FindPointer(Pointer::kMouseId);
        // The start value (-1, -1) makes the first mouse reading look like a movement. hadMouse
        // absorbs it: only a later movement takes control away from the keys, so a resting mouse
        // does not hide the key cursor.
        if (mouse && (mouse->x != lastMouse.x || mouse->y != lastMouse.y)) {
            lastMouse = {mouse->x, mouse->y};
            if (hadMouse) cur->keysInUse = false;  // the player took the mouse again
            hadMouse = true;
        }
        const bool keys = cur->IsSelected() && cur->keysInUse;
        Vec2 cell;
        bool shown = false;
        if (keys) {
            cell = ClassicEditor::CellCentre(cur->row, cur->column);
            shown = true;
        } else {
            // Only the first finger that is down is asked. If it is off the field, shown stays
            // false and the mouse position gets its turn below.
            for (const Pointer& p : in.pointers)
                if (p.id != Pointer::kMouseId && p.down) {
                    shown = ed->CellUnderScreenPoint({p.x, p.y}, nullptr, cell);
                    break;
                }
            if (!shown && mouse) shown = ed->CellUnderScreenPoint({mouse->x, mouse->y}, nullptr, cell);
        }
        // Both objects are switched before the early return; otherwise the ghost would stay on its
        // last cell when the pointer leaves the field.
        g->gameObject().SetActive(shown);
        if (GameObject* k = keyCursor.Get()) k->SetActive(keys);
        if (!shown) return;
        g->gameObject().SetPosition({cell.x, cell.y, 0});
        if (GameObject* k = keyCursor.Get()) {
            k->SetPosition({cell.x, cell.y, 0});
            if (auto* r = k->GetComponent<SpriteRenderer>()) {
                // The alpha swings between 0.4 and 1.0, about once every 0.9 seconds (2 pi / 7),
                // so the cursor pulses but never vanishes.
                const double t = engine().time().realtimeSinceStartup;
                r->color = Color{1, 1, 1, static_cast<float>(0.7 + 0.3 * std::sin(t * 7.0))};
            }
        }
        const bool erasing = ed->brush == ed->empty;
        // While erasing, the result of this search is not used, as the next line takes eraseMark.
        // For any other brush without an entry the sprite becomes null and the ghost shows no
        // picture.
        auto look = brushLooks.find(erasing ? std::string() : ed->brush);
        g->sprite = erasing ? eraseMark : look == brushLooks.end() ? nullptr : look->second;
        const bool changes = ed->WouldChange(cell);
        // A ghost of the tile to come; the eraser marks the tile it would take; dim where nothing
        // would change.
        g->color = erasing   ? Color{1, 1, 1, changes ? 1.0f : 0.25f}
                   : changes ? Color{1, 1, 1, 0.6f}
                             : Color{1, 0.35f, 0.35f, 0.45f};
    }

private:
    Vec2 lastMouse{-1, -1};
    bool hadMouse = false;
};

GameObject& WorldSprite(Engine& e, const std::string& name, const std::string& sprite, Vec3 at, int order,
                        GameObject* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    o.SetPosition(at);
    AddSprite(o, sprite, order);
    return o;
}

// The field's grid and border never change: kept drawn (SpriteRenderer::SetStatic).
GameObject& StillSprite(Engine& e, const std::string& name, const std::string& sprite, Vec3 at, int order,
                        GameObject& parent) {
    GameObject& o = WorldSprite(e, name, sprite, at, order, &parent);
    o.GetComponent<SpriteRenderer>()->SetStatic(true);
    return o;
}

// Draws the field centred on the origin, from -13 to 13 both ways. The cells lie lowest (order
// -10), then the border (0), then the eagle and spawn points (1), so the ghost at 5 and the key
// cursor at 6 stay above them all.
void BuildField(Engine& e) {
    GameObject& cells = e.CreateObject("Cells");
    for (int r = 0; r < ClassicEditor::kFieldSize; ++r)
        for (int c = 0; c < ClassicEditor::kFieldSize; ++c) {
            const Vec2 at = ClassicEditor::CellCentre(r, c);
            StillSprite(e, "Cell", "editor_cell", {at.x, at.y, 2}, -10, cells);
        }
    GameObject& border = e.CreateObject("Border");
    // The top and bottom rows include the corners: 28 blocks with centres from -13.5 to 13.5.
    for (int i = 0; i < 28; ++i) {
        const float x = -13.5f + static_cast<float>(i);
        StillSprite(e, "Block_Border", "border", {x, 13.5f, 0}, 0, border);
        StillSprite(e, "Block_Border", "border", {x, -13.5f, 0}, 0, border);
    }
    // The sides have 26 blocks, with centres from 12.5 down to -12.5, so no corner is placed
    // twice.
    for (int i = 0; i < 26; ++i) {
        const float y = 12.5f - static_cast<float>(i);
        StillSprite(e, "Block_Border", "border", {-13.5f, y, 0}, 0, border);
        StillSprite(e, "Block_Border", "border", {13.5f, y, 0}, 0, border);
    }
    // The eagle and the spawn points where the battle has them; the brush cannot cover them.
    GameObject& gerb = WorldSprite(e, "Gerb", "eagle", {0, -12, 0}, 1);
    gerb.tag = "Gerb";
    gerb.AddComponent<BoxCollider2D>(Vec2{2, 2});
    // A two-unit square centred on 12 reaches 13, the edge of the field, so the outer points fill
    // the corners exactly.
    for (float x : {-12.0f, 0.0f, 12.0f})
        WorldSprite(e, "SpawnPoint", "spawn_star_2", {x, 12, 0}, 1).AddComponent<BoxCollider2D>(Vec2{2, 2});
    GameObject& player = WorldSprite(e, "SpawnPoint", "player_c1_up_0", {-4, -12, 0}, 1);
    player.AddComponent<BoxCollider2D>(Vec2{2, 2});
    if (auto* r = player.GetComponent<SpriteRenderer>()) r->color = Color{1, 1, 1, 0.7f};
}

void BuildEditor(Engine& e) {
    Camera& camera = ScreenCamera(e, {0, 0}, kBackground);
    // Tall: the field fills the width at the top, as in the battle; the brushes and buttons under it.
    TallLayout(camera.gameObject(), [](ScreenLayout::Place& p) {
        // Lowers the camera by 210 pixels' worth of units, which lifts the field by 210 pixels on
        // the screen and leaves room for the controls below it.
        p.position = {0, -(480 - 270) / kTallPixelsPerUnit, -10};
    }).OnShape([](GameObject& o, bool tall) {
        if (auto* c = o.GetComponent<Camera>()) c->pixelsPerUnit = tall ? kTallPixelsPerUnit : 16.0f;
    });
    BuildField(e);
    GameObject& levelMap = e.CreateObject("LevelMap");
    GameObject& recycle = WorldSprite(e, "RecycleImage", "editor_recycle", {17, 9.5f, 0}, 1);
    if (auto* r = recycle.GetComponent<SpriteRenderer>()) r->color = Color{1, 1, 1, 0.31f};
    TallAt(recycle, {-12.4f, -20.6f});

    GameObject& canvas = e.CreateObject("EditorCanvas");
    canvas.AddComponent<Canvas>().worldCamera = &camera;

    // The drawing object: the field's rectangle, which takes the presses and drags.
    GameObject& area = Widget(e, canvas, "DrawArea", {0, 0}, {416, 416});
    TallAt(area, {0, kTallFieldCentreY}, {26 * kTallPixelsPerUnit, 26 * kTallPixelsPerUnit});
    auto& areaImage = area.AddComponent<UIRawImage>();
    // Fully transparent, so the field shows through; the image is there to give the editor its
    // drawArea.
    areaImage.color = Color::FromBytes(0, 0, 0, 0);
    auto& editor = area.AddComponent<ClassicEditor>();
    editor.drawArea = &areaImage;
    editor.levelMap = levelMap;
    editor.recycleImage = recycle;
    // The editor holds template names, not objects. They have to equal the names
    // RegisterEditorTiles used, and the tile column of kBrushes for the five kinds that have a
    // brush.
    editor.brick = TileTemplateName(ClassicTile::Brick);
    editor.armor = TileTemplateName(ClassicTile::Armor);
    editor.grass = TileTemplateName(ClassicTile::Grass);
    editor.water = TileTemplateName(ClassicTile::Water);
    editor.ice = TileTemplateName(ClassicTile::Ice);
    // A marker and not one of the tiles registered above. EditorView recognises erasing by
    // comparing the current brush with it, and the last row of kBrushes carries the same word.
    editor.empty = "Eraser";
    editor.grayBlock = TileTemplateName(ClassicTile::GrayBlock);
    editor.iceWater = TileTemplateName(ClassicTile::IceWater);
    auto& cursor = area.AddComponent<ClassicEditorCursor>();
    cursor.editor = &editor;
    cursor.selectedColor = Color::White();
    ComponentRef<ClassicEditor> editorRef(&editor);

    // Left: the brushes.
    TallAt(Text(e, canvas, "Title", "CONSTRUCTION", {-350, 232}, {220, 20}, 2).gameObject(), {110, -160});
    // Pointers to the editor's own fields, so that the loop below can fill each one with the frame
    // it creates.
    ObjectRef* frames[] = {&editor.brickFrame, &editor.armorFrame, &editor.grassFrame,
                           &editor.waterFrame, &editor.iceFrame,   &editor.emptyFrame};
    for (int i = 0; i < 6; ++i) {
        const Brush& b = kBrushes[i];
        // Two columns, three rows; i / 2 is meant as whole-number division. Water, i = 3, gets x =
        // -302 and y = 150 - 96 = 54.
        const Vec2 at{i % 2 == 0 ? -398.0f : -302.0f, 150.0f - 96.0f * static_cast<float>(i / 2)};
        *frames[i] = Block(e, canvas, std::string("Frame_") + b.block, at, {88, 88}, kBrushFrame);
        // The plate is 80 pixels on a frame of 88, which leaves a rim of 4 pixels on each side.
        GameObject& plate = Block(e, canvas, std::string("Brush_") + b.block, at, {80, 80}, kPlate, true);
        // Tall: a row of six under the field.
        const Vec2 tallAt{-225.0f + 90.0f * static_cast<float>(i), -104};
        // The frame and its plate share one place in either shape. The tall row runs from x = -225
        // to 225 in steps of 90, so it is centred.
        TallAt(*frames[i]->Get(), tallAt);
        TallAt(plate, tallAt);
        auto& button = plate.AddComponent<UIButton>();
        button.selectedColor = Color::White();
        const std::string block = b.block;
        button.onClick.AddListener([editorRef, block] {
            if (ClassicEditor* ed = editorRef.Get()) ed->Button_ChangeCurrentBrush(block);
        });
        Picture(e, plate, "Icon", b.sprite, {0, 10}, {32, 32});
        Text(e, plate, "Label", b.label, {0, -24}, {80, 16}, 2, kMuted);
    }
    // Short enough for the column at the interface's own size.
    const char* hints[] = {"DRAG: PAINT", "ARROWS: CURSOR", "ENTER, A: PAINT", "ESC: SAVE, LEAVE"};
    for (int i = 0; i < 4; ++i) {
        UIText& hint =
            Text(e, canvas, "Hint", hints[i], {-360, -146.0f - 20.0f * static_cast<float>(i)}, {230, 16}, 2, kMuted);
        TallAt(hint.gameObject(), {0, -372.0f - 20.0f * static_cast<float>(i)});
        // Only the first hint has a meaning for a finger, so it gets other words for touch; the
        // other three name keys.
        if (i == 0)
            TouchHint(hint, "DRAG TO PAINT");
        else
            KeysOnlyHint(hint);
    }

    // Right: replace mode and leaving.
    auto call = [editorRef](void (ClassicEditor::*operation)()) {
        // The returned listener outlives BuildEditor, so it copies the reference and the
        // operation; capturing by reference would leave it pointing at dead locals.
        return [editorRef, operation] {
            if (ClassicEditor* ed = editorRef.Get()) (ed->*operation)();
        };
    };
    TallAt(Text(e, canvas, "ReplaceCaption", "PAINT OVER", {350, 200}, {200, 16}, 2, kMuted).gameObject(),
           {-110, -160});
    TallAt(Text(e, canvas, "ReplaceOff", "OFF", {350, 150}, {80, 20}, 2, kMuted).gameObject(), {-110, -184});
    // Lies exactly over the OFF caption, in the background's colour and slightly taller. Switching
    // this one object on therefore hides OFF and shows ON, and switching it off does the reverse.
    GameObject& replaceOn = Block(e, canvas, "ReplaceOn", {350, 150}, {80, 24}, kBackground);
    // Its frame (a child, 54 pixels under it) rings the REPLACE button in either shape.
    TallAt(replaceOn, {-110, -184});
    Text(e, replaceOn, "Label", "ON", {0, 0}, {80, 20}, 2, kGreen);
    // Placed on the canvas first, then hung under ReplaceOn so that it appears and disappears with
    // it. It needs no tall place of its own because the distance is the same in both shapes: 96 -
    // 150 and -238 + 184 are both -54. Move the button and the caption together.
    Block(e, canvas, "ReplaceFrame", {350, 96}, {208, 48}, kGreen).SetParent(&replaceOn, true);
    replaceOn.SetActive(false);
    editor.buttonReplace = replaceOn;
    TallAt(LabelButton(e, canvas, "Replace", "REPLACE", "select_button_wide", {350, 96}, {200, 40},
                       call(&ClassicEditor::Button_Replace))
               .gameObject(),
           {-110, -238});
    TallAt(LabelButton(e, canvas, "Clear", "CLEAR", "select_button_wide", {350, 30}, {200, 40},
                       call(&ClassicEditor::AskToClear))
               .gameObject(),
           {110, -238});
    TallAt(LabelButton(e, canvas, "Start", "START", "select_button_go", {350, -110}, {200, 40},
                       call(&ClassicEditor::Button_StartGame))
               .gameObject(),
           {-110, -312});
    TallAt(LabelButton(e, canvas, "Menu", "MENU", "select_button_wide", {350, -176}, {200, 40},
                       call(&ClassicEditor::Button_ExitToMainMenu))
               .gameObject(),
           {110, -312});

    // Where the brush lands.
    GameObject& ghost = e.CreateObject("BrushPreview");
    AddSprite(ghost, "", 5);
    GameObject& keyCursor = WorldSprite(e, "KeyCursor", "editor_cursor", {0, 0, 0}, 6);
    // The view has an object of its own because it switches the ghost and the key cursor on and
    // off. On either of those it would stop updating once hidden and could not bring them back.
    auto& view = e.CreateObject("EditorView").AddComponent<EditorView>();
    view.editor = &editor;
    view.cursor = &cursor;
    view.ghost = ghost.GetComponent<SpriteRenderer>();
    view.keyCursor = keyCursor;
    // The key must be the very string the editor keeps as its brush, since LateUpdate searches
    // with that.
    for (const Brush& b : kBrushes) view.brushLooks[b.tile] = Art(e, b.sprite);
    view.eraseMark = Art(e, "editor_erase_mark");
    // Both start hidden, so neither shows at its starting position before the view has found a
    // cell.
    ghost.SetActive(false);
    keyCursor.SetActive(false);

    AddSelectionFrame(e, camera);
}

}  // namespace

void RegisterEditorScene(Engine& engine) {
    RegisterEditorTiles(engine);
    engine.RegisterScene(kEditorScene, BuildEditor);
}

}  // namespace iv::scenes
