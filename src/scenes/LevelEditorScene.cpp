/*
 * Builds the level editor's scene in code: an overview camera and a working camera, the grid with
 * the framed battlefield, a paint cursor and the side panel of brushes and buttons. The editing
 * itself is done by LevelEditorNet, and the three small components here only read its state in
 * LateUpdate and show it. A brush button writes the editor's brush string; the panel and the
 * cursor read that string back, so they need no messages between them. BuildEditor creates the
 * cameras first, then the editor, and only then the grid, cursor and panel that hold references to
 * them.
 */
#include "scenes/LevelEditorScene.h"

#include <vector>

#include "leveltools/LevelCsv.h"
#include "leveltools/LevelEditorCameraControl.h"
#include "leveltools/LevelEditorNet.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "scenes/BattleTemplates.h"
#include "scenes/LevelToolTemplates.h"
#include "scenes/Placeholder.h"
#include "scenes/ScreenParts.h"

namespace iv::scenes {

namespace {
// A float, so kGrid / 2 keeps a half cell; kField is an int, which is why its halves are written /
// 2.0f.
constexpr float kGrid = static_cast<float>(LevelCsv::kGridSize);
constexpr int kField = 26;
// The panel takes the right 280 pixels; the map views are centred in the 680 to its left.
constexpr float kMapAreaCentre = 340;
// Below the 8 pixels a unit at which EditorGridLines shows the minor lines, so the overview draws
// only the major ones.
constexpr float kOverviewPixelsPerUnit = 5;
// The working view's zoom: an orthographic size of 15 on the 540-pixel-high wide screen.
constexpr float kWorkingPixelsPerUnit = 270.0f / 15;
// A tall window: the map views in the square on top (their centre 210 pixels above the
// screen's), the panel in the 540 x 420 under it, the brushes in two rows across it.
constexpr float kTallMapCentreY = 210;
// The panel spans y from -480 to -60. The 540-pixel map square centred on 210 ends at 210 - 270 =
// -60, so the two meet without overlapping; move one and the other must follow.
constexpr Vec2 kTallPanelAt{0, -270}, kTallPanelSize{540, 420};
constexpr int kTallBrushColumns = 7;
constexpr float kTallBrushStep = 62;  // a finger's square for each brush
// Centres each of the two rows by itself. Brush 0 is at ((0 - 3) * 62, 134) = (-186, 134); brush 7
// opens the second row at ((0 - 2.5) * 62, 72) = (-155, 72). The 6 is the 13 entries of Brushes()
// less the 7 above, so it has to change with that list.
Vec2 TallBrushAt(size_t i) {
    const size_t row = i / kTallBrushColumns, column = i % kTallBrushColumns;
    const float inRow = row == 0 ? kTallBrushColumns : 6;
    return {(static_cast<float>(column) - (inRow - 1) / 2) * kTallBrushStep,
            134 - kTallBrushStep * static_cast<float>(row)};
}

struct Brush {
    const char* key;
    const char* name;
    // A pointer to the editor's member, not the string itself: the template name is looked up in
    // the editor whenever it is needed, so the palette keeps no copy that could differ.
    std::string LevelEditorNet::*field;
    std::vector<const char*> icon;  // one picture, or the four quarters of a brick
};

// The order is shared: EditorBrushPanel::buttons uses the same indices, and both palette layouts
// place a brush by its index. The help text in BuildPanel lists the keys by hand and must be kept
// in step.
const std::vector<Brush>& Brushes() {
    static const std::vector<Brush> brushes = {
        {"1", "GRAY BLOCK", &LevelEditorNet::objGrayBlock, {"tile_gray"}},
        {"2",
         "BRICK",
         &LevelEditorNet::objBrick,
         {"tile_brick_piece_1", "tile_brick_piece_2", "tile_brick_piece_3", "tile_brick_piece_4"}},
        {"3", "ARMOUR", &LevelEditorNet::objArmor, {"tile_armor"}},
        {"4", "GRASS", &LevelEditorNet::objGrass, {"tile_grass"}},
        {"5", "ICE", &LevelEditorNet::objIce, {"tile_ice"}},
        {"6", "ICE WATER", &LevelEditorNet::objWaterIce, {"tile_icewater"}},
        {"7", "WATER", &LevelEditorNet::objWater, {"tile_water_0"}},
        {"F", "FLAG", &LevelEditorNet::objFlag, {"hud_flag"}},
        {"G", "EAGLE", &LevelEditorNet::objGerb, {"eagle"}},
        {"N", "ENEMY SPAWN", &LevelEditorNet::objNPC, {"lt_spawn_red"}},
        {"P", "PORTAL", &LevelEditorNet::objPortal, {"lt_portal"}},
        {"T", "TANK", &LevelEditorNet::objTank, {"player_c1_up_0"}},
        {"U", "PLAYER SPAWN", &LevelEditorNet::objPlayer, {"lt_spawn_blue"}},
    };
    return brushes;
}

// Null when there is no render system or no such picture. Only names that begin with
// "tile_brick_piece" get a second try.
SpritePtr Art(Engine& e, const std::string& name) {
    auto* render = RenderSystem::Of(e);
    if (!render) return nullptr;
    if (SpritePtr s = render->sprites().Find(name)) return s;
    // The brick's quarters may share one picture.
    return name.rfind("tile_brick_piece", 0) == 0 ? render->sprites().Find("tile_brick_piece") : nullptr;
}

// The camera the designer is looking through.
Camera* Shown(const ComponentRef<Camera>& working, const ComponentRef<Camera>& overview) {
    // The working view wins while it is on. Otherwise the overview is returned without asking
    // whether it is active, and callers must still check for null.
    if (working && working->IsActiveAndEnabled()) return working.Get();
    return overview.Get();
}

// False without a mouse or an event system. It counts whatever the raycast hits, so labels lying
// over the map have to turn their raycastTarget off or they would hide the cursor there.
bool MouseOverUi(Engine& e) {
    Input in(e.input());
    auto* events = EventSystem::Of(e);
    return in.MousePresent() && events && events->RaycastTop({in.MouseX(), in.MouseY()});
}

// Grid lines one screen pixel wide at any zoom; from afar only every tenth line and the frame of
// the battlefield, so the overview is not a solid mesh.
class EditorGridLines : public Component {
public:
    struct Line {
        ComponentRef<SpriteRenderer> renderer;
        bool vertical;
        // Drawn at every zoom; a line that is not major disappears when the view is far away.
        bool major;
    };
    std::vector<Line> lines;
    ComponentRef<Camera> working, overview;

    void LateUpdate() override {
        Camera* cam = Shown(working, overview);
        if (!cam) return;
        // At scale 1 the sprite is a sixteenth of a unit, so one screen pixel needs a scale of 16
        // / pixelsPerUnit. In the overview that is 16 / 5 = 3.2, and 3.2 / 16 * 5 = 1 pixel.
        const float width = 16.0f / cam->pixelsPerUnit;
        // The overview's 5 counts as far and the working view's initial 18 as near.
        const bool near = cam->pixelsPerUnit >= 8;
        for (Line& l : lines) {
            if (!l.renderer) continue;
            l.renderer->SetEnabled(near || l.major);
            GameObject& o = l.renderer->gameObject();
            const Vec2 s = o.LocalScale();
            // Only the thin axis is replaced; the other holds the line's length set in BuildGrid.
            o.SetLocalScale(l.vertical ? Vec2{width, s.y} : Vec2{s.x, width});
        }
    }
};

// The outline of where a left-click paints: one cell or a 2 x 2 block, red where it is refused.
class EditorCursor : public Component {
public:
    ComponentRef<LevelEditorNet> editor;
    ComponentRef<SpriteRenderer> renderer;
    SpritePtr cell, block;

    void LateUpdate() override {
        if (!editor || !renderer) return;
        Camera* cam = editor->camDynamic.Get();
        // The outline belongs to the working view alone, and needs a mouse that is not over the
        // panel.
        const bool show =
            cam && cam->IsActiveAndEnabled() && Input(engine().input()).MousePresent() && !MouseOverUi(engine());
        // Only the renderer is switched off, so this component stays enabled and can show the
        // outline again.
        renderer->SetEnabled(show);
        if (!show) return;
        Vec3 at;
        // The result says whether painting is accepted, while `at` is used in both cases, so a
        // refused place still gets its outline, in red.
        const bool allowed = editor->Placement(editor->MapPointUnderMouse(), at);
        renderer->sprite = editor->IsTwoByTwo(editor->brush) ? block : cell;
        renderer->color = allowed ? Color::White() : Color::FromBytes(255, 70, 60);
        // Between the cameras at z -10 and the battlefield's frame at z 4.
        SetPosition({at.x, at.y, -5});
    }
};

// The palette's frame on the current brush, its name, and the hint shown until editing starts.
class EditorBrushPanel : public Component {
public:
    ComponentRef<LevelEditorNet> editor;
    std::vector<ObjectRef> buttons;  // in the order of Brushes()
    ObjectRef frame;
    ComponentRef<UIText> brushName;
    ObjectRef startHint;

    void LateUpdate() override {
        if (!editor) return;
        const auto& brushes = Brushes();
        for (size_t i = 0; i < brushes.size() && i < buttons.size(); ++i) {
            // The current brush is recognised by comparing strings, so a change made by other
            // means than a button is shown too. If no field matches, the frame and the name stay
            // as they were; if two fields held the same string, the later brush would win.
            if (editor->brush != (*editor).*brushes[i].field) continue;
            // Frame and buttons are all children of the panel, so local positions can be copied
            // directly. Copying on each update also moves the frame along when the layout changes
            // shape.
            if (frame && buttons[i]) frame->SetLocalPosition(buttons[i]->LocalPosition());
            if (brushName) brushName->text = std::string(brushes[i].name) + " (" + brushes[i].key + ")";
        }
        // Tied to the working view, not to a first click: the hint comes back whenever that view
        // is off.
        if (startHint) startHint->SetActive(!(editor->camDynamic && editor->camDynamic->IsActiveAndEnabled()));
    }
};

// `scale` gives the size in sixteenths of a unit, as the picture is a single pixel. AddSprite has
// to come before the colour, which is set on the renderer it adds.
GameObject& WorldSprite(Engine& e, const std::string& name, Vec3 at, Vec2 scale, Color colour, int order = 0) {
    GameObject& o = e.CreateObject(name);
    o.SetPosition(at);
    o.SetLocalScale(scale);
    AddSprite(o, "lt_pixel", order);
    o.GetComponent<SpriteRenderer>()->color = colour;
    return o;
}

// Cells are centred on whole coordinates, columns to the right and lines downwards (negative y),
// so their edges lie at halves: column 1 runs from x 0.5 to 1.5.
void BuildGrid(Engine& e, const ComponentRef<Camera>& working, const ComponentRef<Camera>& overview) {
    // One pixel of the sheet is a sixteenth of a cell, so a scale of 16 n spans n cells.
    WorldSprite(e, "GridBackground", {kGrid / 2 + 0.5f, -kGrid / 2 - 0.5f, 10}, {16 * kGrid, 16 * kGrid},
                Color::FromBytes(30, 32, 40));
    // Centred on 26 / 2 + 0.5 = 13.5, it covers 0.5 to 26.5, and its z of 9 puts it in front of
    // the grid's background at 10.
    WorldSprite(e, "FieldBackground", {kField / 2.0f + 0.5f, -kField / 2.0f - 0.5f, 9}, {16 * kField, 16 * kField},
                Color::FromBytes(14, 14, 18));
    auto& grid = e.CreateObject("Grid").AddComponent<EditorGridLines>();
    grid.working = working;
    grid.overview = overview;
    const Color minor = Color::FromBytes(58, 62, 76), major = Color::FromBytes(86, 92, 112);
    // Inclusive, because a row of n cells has n + 1 edges.
    for (int k = 0; k <= LevelCsv::kGridSize; ++k) {
        const float edge = static_cast<float>(k) + 0.5f;
        const bool isMajor = k % 10 == 0;
        // The thickness of 1 is only a start; EditorGridLines sets it for the current zoom.
        GameObject& v =
            WorldSprite(e, "GridColumn", {edge, -kGrid / 2 - 0.5f, 5}, {1, 16 * kGrid}, isMajor ? major : minor);
        GameObject& h =
            WorldSprite(e, "GridRow", {kGrid / 2 + 0.5f, -edge, 5}, {16 * kGrid, 1}, isMajor ? major : minor);
        grid.lines.push_back({v.GetComponent<SpriteRenderer>(), true, isMajor});
        grid.lines.push_back({h.GetComponent<SpriteRenderer>(), false, isMajor});
    }
    // The battlefield that Play takes: columns 1 ... 26 of lines 1 ... 26.
    const Color frame = Color::FromBytes(232, 190, 70);
    // The middle of the field, 13.5, and its far edge, 26.5. With the near edge at 0.5 the loop
    // draws all four sides, two at a time.
    const float half = kField / 2.0f + 0.5f, far = kField + 0.5f;
    for (float edge : {0.5f, far}) {
        // These edges fall on ordinary grid lines, so a nearer z and a higher order keep the frame
        // on top.
        GameObject& v = WorldSprite(e, "FieldEdge", {edge, -half, 4}, {1, 16 * kField}, frame, 1);
        GameObject& h = WorldSprite(e, "FieldEdge", {half, -edge, 4}, {16 * kField, 1}, frame, 1);
        // Registered as major, or the frame would vanish in the overview.
        grid.lines.push_back({v.GetComponent<SpriteRenderer>(), true, true});
        grid.lines.push_back({h.GetComponent<SpriteRenderer>(), false, true});
    }
}

UIImage& Block(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color colour) {
    GameObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    auto& image = o.AddComponent<UIImage>();
    image.color = colour;
    return image;
}

// Takes no pointer, so a click on the text reaches the button or the map beneath it.
UIText& Label(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, int scale,
              const std::string& text) {
    UIText& t = AddLabel(e, parent, name, at, size, scale);
    t.text = text;
    t.raycastTarget = false;
    return t;
}

// The game's button, narrowed to fit two side by side in the panel; a click calls the editor's
// operation.
UIButton& TextButton(Engine& e, GameObject& parent, const std::string& name, Vec2 at, const std::string& text,
                     ComponentRef<LevelEditorNet> editor, void (LevelEditorNet::*operation)()) {
    // The lambda keeps its own copy of the reference and tests it at each click, so a click
    // without an editor does nothing.
    UIButton& button = AddButton(e, parent, name, text, at, [editor, operation] {
        if (LevelEditorNet* ed = editor.Get()) (ed->*operation)();
    });
    // With centres at -66 and 66, a width of 124 leaves 8 pixels between the two buttons and 12 to
    // each side of the 280-pixel panel.
    button.GetComponent<RectTransform>()->size = {124, kButtonSize.y};
    return button;
}

void BuildPanel(Engine& e, LevelEditorNet& editor, Camera& overview) {
    GameObject& canvasObject = e.CreateObject("EditorCanvas");
    canvasObject.AddComponent<Canvas>().worldCamera = &overview;
    // x is -140 because the map area's centre, 340, lies 140 pixels left of the wide screen's
    // middle at 480.
    TallAt(Label(e, canvasObject, "StartHint", {-140, 260}, {680, 16}, 1,
                 "RIGHT-CLICK THE MAP TO START EDITING ON THE WORKING VIEW")
               .gameObject(),
           {0, 466}, {520, 16});
    // Spans x 200 to 480 from the screen's centre, which is the rightmost 280 pixels of 960.
    UIImage& panelImage = Block(e, canvasObject, "Panel", {340, 0}, {280, 540}, Color::FromBytes(22, 24, 32, 235));
    TallAt(panelImage.gameObject(), kTallPanelAt, kTallPanelSize);
    GameObject& panel = panelImage.gameObject();
    TallAt(Label(e, panel, "Title", {0, 248}, {270, 24}, 2, "LEVEL EDITOR").gameObject(), {0, 186});

    auto& view = e.CreateObject("BrushPanel").AddComponent<EditorBrushPanel>();
    view.editor = &editor;
    // Found by name and dereferenced at once, so the label must have been created above under
    // exactly this name.
    view.startHint = ObjectRef(*e.Find("StartHint"));
    const auto& brushes = Brushes();
    for (size_t i = 0; i < brushes.size(); ++i) {
        const Brush& b = brushes[i];
        // Four a row, each a finger's square (62 pixels) however small its face.
        const Vec2 at{-93.0f + 62.0f * static_cast<float>(i % 4), 204.0f - 62.0f * static_cast<float>(i / 4)};
        UIImage& face = Block(e, panel, std::string("Brush_") + b.key, at, {36, 36}, Color::FromBytes(44, 48, 62));
        GameObject& button = face.gameObject();
        TallAt(button, TallBrushAt(i));
        auto& click = button.AddComponent<UIButton>();
        ComponentRef<LevelEditorNet> target(&editor);
        auto field = b.field;
        // Captures the member pointer by value and reads the editor's field at the click, not
        // while the panel is being built.
        click.onClick.AddListener([target, field] {
            if (target) target->brush = (*target).*field;
        });
        if (b.icon.size() == 1) {
            Block(e, button, "Icon", {0, 0}, {32, 32}, Color::White()).sprite = Art(e, b.icon[0]);
        } else {
            for (size_t q = 0; q < b.icon.size(); ++q) {
                // Order of the quarters: top left, top right, bottom left, bottom right; q = 2
                // gives (-8, -8).
                const Vec2 quarter{q % 2 ? 8.0f : -8.0f, q < 2 ? 8.0f : -8.0f};
                Block(e, button, "Icon", quarter, {16, 16}, Color::White()).sprite = Art(e, b.icon[q]);
            }
        }
        // The icons lie over the face and would take its clicks. The search also returns the face
        // itself, which must go on catching them.
        for (UIImage* icon : button.GetComponentsInChildren<UIImage>())
            if (icon != &face) icon->raycastTarget = false;
        Label(e, button, "Key", {0, -27}, {36, 10}, 1, b.key).color = Color::FromBytes(170, 176, 196);
        view.buttons.push_back(ObjectRef(button));
    }
    // After the brushes, so it is drawn over them.
    GameObject& frame = e.CreateObject("BrushFrame", &panel);
    frame.AddComponent<RectTransform>().size = {40, 40};
    auto& frameImage = frame.AddComponent<UIImage>();
    frameImage.sprite = Art(e, "lt_brush_frame");
    // The frame covers the chosen button and must let clicks through to it.
    frameImage.raycastTarget = false;
    view.frame = ObjectRef(frame);

    UIText& brushTitle = Label(e, panel, "BrushTitle", {0, -28}, {270, 12}, 1, "BRUSH");
    brushTitle.color = Color::FromBytes(170, 176, 196);
    TallAt(brushTitle.gameObject(), {0, 20});
    // Left empty here; EditorBrushPanel writes the name and key of the current brush.
    view.brushName = &Label(e, panel, "BrushName", {0, -46}, {270, 20}, 2, "");
    TallAt(view.brushName->gameObject(), {0, 2});

    TallAt(TextButton(e, panel, "SaveButton", {-66, -92}, "SAVE", ComponentRef<LevelEditorNet>(&editor),
                      &LevelEditorNet::SaveClickButton)
               .gameObject(),
           {-66, -44});
    TallAt(TextButton(e, panel, "PlayButton", {66, -92}, "PLAY", ComponentRef<LevelEditorNet>(&editor),
                      &LevelEditorNet::PlayClickButton)
               .gameObject(),
           {66, -44});

    UIText& status = Label(e, panel, "Status", {0, -150}, {262, 66}, 1, "");
    TallAt(status.gameObject(), {0, -108}, {500, 40});
    status.wrap = true;
    status.color = Color::FromBytes(240, 200, 90);
    editor.statusText = &status;

    UIText& help = Label(e, panel, "Help", {0, -226}, {262, 60}, 1,
                         "LEFT: PAINT    RIGHT: ERASE\nMIDDLE: PAN    WHEEL: ZOOM\n"
                         "KEYS 1-7 F G N P T U: BRUSH\nPLAY: THE FRAMED 26 X 26 FIELD");
    help.color = Color::FromBytes(170, 176, 196);
    TallAt(help.gameObject(), {0, -170}, {500, 48});
}

void BuildEditor(Engine& e) {
    // The overview frames the whole grid in the map area; the working view starts on the field.
    GameObject& overviewObject = e.CreateObject("OverviewCamera");
    overviewObject.tag = "MainCamera";
    // Moving the camera (480 - 340) / 5 = 28 units to the right of the grid's centre makes the
    // grid appear 140 pixels left of the screen's middle, centred beside the panel.
    overviewObject.SetPosition(
        {kGrid / 2 + 0.5f + (480 - kMapAreaCentre) / kOverviewPixelsPerUnit, -kGrid / 2 - 0.5f, -10});
    Camera& overview = overviewObject.AddComponent<Camera>();
    overview.pixelsPerUnit = kOverviewPixelsPerUnit;
    overview.backgroundColor = Color::FromBytes(12, 12, 16);
    // On the tall screen the shift is downwards: 210 / 5 = 42 units below the grid's centre raises
    // the grid by 210 pixels.
    TallAt(overviewObject, {kGrid / 2 + 0.5f, -kGrid / 2 - 0.5f - kTallMapCentreY / kOverviewPixelsPerUnit});

    GameObject& workingObject = e.CreateObject("WorkingCamera");
    workingObject.tag = "MainCamera";
    Camera& working = workingObject.AddComponent<Camera>();
    working.pixelsPerUnit = kWorkingPixelsPerUnit;
    working.backgroundColor = overview.backgroundColor;
    // The same shift at this zoom: 140 / 18 is about 7.8 units, so the camera stands near x 21.3
    // to show the field's centre, 13.5, in the middle of the map area.
    workingObject.SetPosition(
        {kField / 2.0f + 0.5f + (480 - kMapAreaCentre) / working.pixelsPerUnit, -kField / 2.0f - 0.5f, -10});
    // The scene opens on the overview; Shown, the cursor and the start hint all go by this camera
    // being off.
    working.SetEnabled(false);
    // The working view starts at the wide screen's zoom on either shape (the field, 18 pixels a
    // unit, fills the tall window's square), set again when the shape changes.
    TallAt(workingObject, {kField / 2.0f + 0.5f, -kField / 2.0f - 0.5f - kTallMapCentreY / kWorkingPixelsPerUnit})
        .OnShape([](GameObject& o, bool) {
            if (auto* c = o.GetComponent<Camera>()) c->pixelsPerUnit = kWorkingPixelsPerUnit;
        });

    // The editor before the camera control: the right-click that switches views is seen by the
    // editor while the working view is still off.
    GameObject& editorObject = e.CreateObject("LevelEditor");
    auto& editor = editorObject.AddComponent<LevelEditorNet>();
    UseLevelToolTemplates(editor);
    // Set after the call above, so this value stands whatever that call assigned.
    editor.objTank = LevelToolTemplates::kTank;
    editor.camDynamic = &working;
    // Without a physics world the editor keeps its own default mask.
    if (auto* physics = e.GetSystem<PhysicsWorld>())
        editor.scanLayerMask = physics->LayerMask("Default", "Tile", "Water", "Ice", "Grass");

    auto& cameras = e.CreateObject("CameraControl").AddComponent<LevelEditorCameraControl>();
    cameras.dynamicCamera = &working;
    cameras.globalCamera = &overview;

    BuildGrid(e, &working, &overview);

    GameObject& cursorObject = e.CreateObject("Cursor");
    auto& cursor = cursorObject.AddComponent<EditorCursor>();
    AddSprite(cursorObject, "lt_cursor", 5);
    cursor.editor = &editor;
    cursor.renderer = cursorObject.GetComponent<SpriteRenderer>();
    cursor.cell = Art(e, "lt_cursor");
    cursor.block = Art(e, "lt_cursor_big");
    // Hidden until EditorCursor's first update decides whether it belongs on the screen.
    cursor.renderer->SetEnabled(false);

    // Comes after the editor, since the panel's buttons refer to it and its status label is handed
    // to it.
    BuildPanel(e, editor, overview);
}
}  // namespace

// Registers the templates the editor's brushes name along with the scene; BuildEditor is passed as
// a function, not called here.
void RegisterLevelEditorScene(Engine& engine) {
    RegisterLevelToolTemplates(engine);
    engine.RegisterScene(kLevelEditorScene, BuildEditor);
}

}  // namespace iv::scenes
