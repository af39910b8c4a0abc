// LevelEditorNet: the desktop level editor's brushes, painting, erasing, loading and saving.
//
// Holding the left button paints the brush at the grid point under the mouse, holding the right
// button erases what is there (a whole brick from any of its quarters); both work through the
// working camera only. Keys 1 ... 7, F, G, N, P, T, U choose the brush. Save scans the 100 x 100
// grid into "level.csv" in the data folder, keeping the previous file as "level.bkp"; the editor
// loads "level.csv" at its first frame. Play saves and plays the battlefield part in battle.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIText.h"

namespace iv {

class LevelEditorNet : public Component {
public:
    ComponentRef<Camera> camDynamic;  // the working camera: mouse points go through it
    std::string objTank;
    std::string objGerb;
    std::string objPlayer;
    std::string objFlag;
    std::string objPortal;
    std::string objNPC;
    std::string objGrayBlock;
    std::string objBrick;
    std::string objArmor;
    std::string objGrass;
    std::string objWater;
    std::string objWaterIce;
    std::string objIce;
    std::string brush;  // the current brush's template; objGrayBlock after the first frame

    // The layers the save scans (the scene names the layers of its tiles and markers).
    uint32_t scanLayerMask = 1;
    // One line on what the last load, save or play did, when the scene shows one.
    ComponentRef<UIText> statusText;

    static constexpr const char* kLevelFile = "level.csv";
    static constexpr const char* kBackupFile = "level.bkp";

    void Start() override;  // ConstructLevel, then the gray-block brush
    void Update() override;

    void ConstructLevel();
    void SaveClickButton();
    void PlayClickButton();

    // The save's text of the map as it stands: 100 lines of 100 cells, each cell its code and a
    // comma, a line feed after every line but the last.
    std::string LevelText() const;
    // Writes text as level.csv, the previous file kept as level.bkp; false with a message.
    bool Save(const std::string& text, std::string& error);
    bool IsTwoByTwo(const std::string& brushTemplate) const;
    // The map point under the mouse through the working camera.
    Vec2 MapPointUnderMouse() const;
    // Where the brush would land for a map point (at), and whether it may: nothing may stand at
    // the point itself, and a 2 x 2 brush needs its block clear.
    bool Placement(Vec2 point, Vec3& at) const;
    // "" when the data folder is unknown.
    std::string FilePath(const char* name) const;
    const std::string& Status() const { return status; }

    // Nearest whole number, halves to the even one.
    static float Nearest(float v);

private:
    void Paint(Vec2 point);
    void Erase(GameObject& hit);
    void ReadBrushKeys();
    bool PointerOverUi() const;
    void SetStatus(const std::string& line);

    std::string status;
    bool eraseArmed = false;  // the right button went down on the working camera
    bool wasWorking = false;  // the working camera was on in the previous frame
};

}  // namespace iv
