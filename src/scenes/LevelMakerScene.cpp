/*
 * Registers a scene that turns level text into objects and shows the result whole with a caption.
 * The scene's builder hands the text and template names to a LevelMakerNet, then adds a
 * FitMakerView that refers to the camera, maker and caption. That view works once, in Start, and
 * needs the tiles and the maker's counts to be there by then, so the maker is created ahead of it.
 */
#include "scenes/LevelMakerScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "leveltools/LevelMakerNet.h"
#include "platform/render/Camera.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/LevelToolTemplates.h"
#include "scenes/Placeholder.h"

namespace iv::scenes {

namespace {
// Frames everything the maker built once it is there: the camera centres on it and zooms out
// until it fits above the caption (never in closer than the battle's 16 pixels a cell).
class FitMakerView : public Component {
public:
    ComponentRef<Camera> camera;
    ComponentRef<LevelMakerNet> maker;
    ComponentRef<UIText> caption;
    std::string file;

    // Each sprite counts as its centre plus one cell all round, whatever its real size. Pieces at
    // 1 ... 26 give bounds 0 ... 27.
    void Start() override {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (SpriteRenderer* r : engine().FindObjectsOfType<SpriteRenderer>()) {
            const Vec3 p = r->gameObject().Position();
            x0 = std::min(x0, p.x - 1);
            x1 = std::max(x1, p.x + 1);
            y0 = std::min(y0, p.y - 1);
            y1 = std::max(y1, p.y + 1);
        }
        // With no sprites the bounds keep their starting values, x0 stays above x1, and the camera
        // is left where the scene put it.
        if (camera && x0 <= x1) {
            // Even whole pixels a cell: cells then meet without seams.
            const float fit = std::min({16.0f, 920.0f / (x1 - x0), 470.0f / (y1 - y0)});
            // Rounds down to an even number, but never below 2, so a level more than 235 units
            // high overflows the view. For a 100 x 100 grid 470 / 101 is 4.65, which becomes 4.
            const float ppu = std::max(2.0f, 2 * std::floor(fit / 2));
            camera->pixelsPerUnit = ppu;
            // The caption takes the bottom 50 pixels: the map is centred above it.
            camera->gameObject().SetPosition({(x0 + x1) / 2, (y0 + y1) / 2 - 25 / ppu, -10});
        }
        if (!caption || !maker) return;
        if (file.empty()) {
            caption->text = "LEVEL MAKER: NO FILE. START WITH --level-csv FILE";
            return;
        }
        caption->text = "LEVEL MAKER  " + std::filesystem::path(file).filename().string() + ": " +
                        std::to_string(maker->tilesMade) + " TILES, " + std::to_string(maker->markersMade) + " MARKERS";
        if (maker->markersSkipped > 0) caption->text += ", " + std::to_string(maker->markersSkipped) + " SKIPPED";
    }
};
}  // namespace

void RegisterLevelMakerScene(Engine& engine, std::string file, std::string text) {
    RegisterLevelToolTemplates(engine);
    // The builder keeps its own copies of both strings, so it does not depend on the caller's.
    engine.RegisterScene(kLevelMakerScene, [file, text](Engine& e) {
        GameObject& cameraObject = e.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        // The middle of a 26 x 26 field, used until FitMakerView moves the camera.
        cameraObject.SetPosition({13.5f, -13.5f, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.backgroundColor = Color::FromBytes(20, 20, 24);

        auto& maker = e.CreateObject("LevelMaker").AddComponent<LevelMakerNet>();
        UseLevelToolTemplates(maker);
        maker.txtLevel = text;

        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>().worldCamera = &camera;
        UIText& caption = AddLabel(e, canvas, "Caption", {0, -245}, {940, 30}, 2);
        caption.raycastTarget = false;

        auto& fit = e.CreateObject("View").AddComponent<FitMakerView>();
        fit.camera = &camera;
        fit.maker = &maker;
        fit.caption = &caption;
        fit.file = file;
    });
}

}  // namespace iv::scenes
