// ClassicEditor: the construction editor. The player paints a 26 x 26 map of their own with five
// tiles and an eraser (with replace mode, over existing tiles too); the eagle and the spawn points
// cannot be painted over. The map is stored as "UserLevel1" in the user-level form of the classic
// level text, written whenever the player leaves and read again when the editor opens.
//
// The grid's cell (row r, column c), r and c from 0, row 0 at the top, lies at world point
// (c - 12.5, 12.5 - r).
#pragma once

#include <string>
#include <vector>

#include "game/IronvaleOnline.h"
#include "platform/ui/UIEventHandlers.h"

namespace iv {

class Camera;
class ClassicLevelText;
class UIRawImage;

class ClassicEditor : public IronvaleOnline, public IPointerDownHandler, public IDragHandler {
public:
    static constexpr float levelStartPoint = 12.5f;
    static constexpr int kFieldSize = 26;
    // The stored map; a damaged one is kept as "UserLevel1.damaged" when the editor opens an
    // empty field instead.
    static constexpr const char* kStoreKey = "UserLevel1";

    bool replace = false;
    std::string brush;  // template of the current brush
    ComponentRef<UIRawImage> drawArea;
    ObjectRef recycleImage;   // its sprite renderer's colour shows the replace mode
    ObjectRef buttonReplace;  // shown while replace mode is on
    ObjectRef levelMap;       // parent of every painted tile
    std::string brick;
    ObjectRef brickFrame;
    std::string armor;
    ObjectRef armorFrame;
    std::string grass;
    ObjectRef grassFrame;
    std::string water;
    ObjectRef waterFrame;
    std::string ice;
    ObjectRef iceFrame;
    std::string empty;  // the eraser; never placed
    ObjectRef emptyFrame;
    // Tiles the editor cannot paint but keeps, so a map written by another tool with gray blocks
    // (code 1) or ice water (code 6) comes back out of the editor whole.
    std::string grayBlock;
    std::string iceWater;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

    void Button_ChangeCurrentBrush(const std::string& block);
    void Button_Replace();
    void ClearLevel();
    // The CLEAR button: asks first, since a cleared map is gone once the editor saves it.
    void AskToClear();
    void Button_StartGame();
    void Button_ExitToMainMenu();
    void MakeLevel(int levelNumber);

    // The cell centre a pointer at this world point paints: the cell under the point.
    static Vec2 TargetCell(Vec2 world);
    static Vec2 CellCentre(int row, int column);
    // The cell a pointer at this screen point paints, seen through this camera (the main one when
    // null): false outside the draw area or when the cell would lie off the grid.
    bool CellUnderScreenPoint(Vec2 screen, const Camera* camera, Vec2& cell) const;
    // What painting the cell at this centre does, as a press there would (keys and pad use it).
    void Paint(Vec2 cell);
    // Whether painting there would change the map (the brush preview shows it).
    bool WouldChange(Vec2 cell) const;
    // The object in the cell at this centre (a tile, the eagle, a spawn point), or null; one
    // being removed counts as gone.
    GameObject* TileAt(Vec2 cell) const;
    // The stored text of the map as it is now.
    std::string LevelText() const;

private:
    static constexpr double kPaintSoundSpacing = 0.06;  // real seconds between two paint ticks
    double lastPaintSound = -1;
    void PaintSound(bool erased);
    void Save();
    void ConstructLevel(const ClassicLevelText& level);
    void Draw(Vec2 worldCoordinates);
    void Stroke(const PointerEventData& eventData, bool fromLast);
    void Changed();
    const std::string& TemplateFor(int tile) const;

    bool firstEnable = true;
    Vec2 lastScreen;  // where the stroke of the pointer painting now was
    bool hasLastCell = false;
    Vec2 lastCell;
};

}  // namespace iv
