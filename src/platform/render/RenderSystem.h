// Draws each frame into the screen's framebuffer (960 x 540, or 540 x 960 tall): the world's sprites through the main
// camera, back to front, then the UI canvases in order, then the overlays. Owns the sprite library and the font, both
// loaded once when the system is made.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/AssetFolder.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/StaticLayer.h"

namespace iv {

class Engine;
class SpriteRenderer;
class Camera;
class GameObject;

struct RenderConfig {
    // Folder holding sprites/*.txt and font.txt; empty loads nothing (tests add their own art).
    std::string assetsDir = AssetFolder::AssetPath();
    // The sheets baked at build time (SpriteLibrary::AddBaked); when given, they stand in for
    // the folder's sheets, which are then not read.
    std::span<const uint8_t> bakedSprites = {};
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine, RenderConfig config = {});

    // Draws the frame when its picture is wanted (see SetFrameWanted).
    void Render() override;
    // Draws the frame now, wanted or not.
    void Draw();
    // Draws the current frame into another framebuffer with the painter given, leaving the frame
    // and what is kept for the next one as they are (tests compare the painters frame by frame).
    void DrawInto(Framebuffer& target, PainterMode mode);
    // Asked at each frame's drawing time whether its picture is wanted; unset, every frame is
    // drawn. Drawing changes nothing but the picture, so a run that draws no frame plays the same
    // game: a headless run without a screenshot wants none, one with a screenshot its last.
    void SetFrameWanted(std::function<bool()> wanted) { frameWanted = std::move(wanted); }
    // Fast by default; the tests paint the same frames straightforwardly to compare.
    void SetPainterMode(PainterMode mode) {
        painterMode = mode;
        historyValid = false;
    }
    // Engine frame number of the last picture drawn; -1 before the first.
    int64_t LastDrawnFrame() const { return lastDrawnFrame; }

    // The last frame drawn; what a window presents and a screenshot writes.
    const Framebuffer& frame() const { return fb; }
    int64_t FramesRendered() const { return framesRendered; }
    // Tiles of DrawList::kTile pixels the last drawing painted (the rest stayed as they were).
    int TilesPainted() const { return recorded.TilesPainted(); }
    size_t DrawingsRecorded() const { return recorded.Drawings(); }
    // The static sprites' drawings the layer holds (not recorded), and the tiles of its picture
    // the last drawing painted again.
    size_t DrawingsKept() const { return still.Drawings(); }
    int KeptTilesRepainted() const { return still.TilesRepainted(); }

    SpriteLibrary& sprites() { return library; }
    const SpriteLibrary& sprites() const { return library; }
    // The text font; null when none was loaded (text then draws nothing).
    const PixelFont* font() const { return textFont ? &*textFont : nullptr; }
    void SetFont(PixelFont font) {
        textFont = std::move(font);
        historyValid = false;
    }
    // Adds a drawing made over everything else each frame, after the canvases, in the order
    // added: screens of the platform's own (a full-screen ad) that no game canvas may cover. The
    // function is called only from Render; it may capture systems of the same engine.
    void AddOverlay(std::function<void(Painter&)> draw) { overlays.push_back(std::move(draw)); }
    // Messages about art that could not be loaded (also written to stderr).
    const std::vector<std::string>& LoadErrors() const { return loadErrors; }

    static RenderSystem* Of(const Engine& engine);

private:
    // kept: the drawing goes on from the last one in fb, painting only what changed (see DrawList).
    void DrawAll(Framebuffer& target, PainterMode mode, bool kept);
    // Returns the background, cleared by the painter (or by the list when one records).
    Rgba DrawWorld(Painter& painter, DrawList* list);
    void FollowStatics();
    struct DrawItem {
        float z;
        int order;
        uint64_t serial;
        SpriteRenderer* renderer;
        const void* prepared;  // the renderer's SpriteRenderer::Prepared for this frame
    };
    Engine& world;
    Framebuffer fb;
    SpriteLibrary library;
    std::optional<PixelFont> textFont;
    std::vector<std::string> loadErrors;
    std::vector<std::function<void(Painter&)>> overlays;
    std::function<bool()> frameWanted;
    std::vector<DrawItem> drawOrder;  // kept from frame to frame for its memory
    Coverage covered;                 // what the frame's opaque sprites paint over
    DrawList recorded;                // the frame's drawings, when it goes on from the last one
    StaticLayer still;                // the static sprites, painted once and kept (under `recorded`)
    // What the layer's drawings were worked out for; staticsFollowed: every change since then
    // was taken.
    bool staticsFollowed = false;
    bool stillUsed = false;  // the last drawing painted over the layer's picture
    const Camera* staticCamera = nullptr;
    uint32_t staticCameraPose = 0;
    float staticPixelsPerUnit = 0;
    int staticScreenW = 0, staticScreenH = 0;
    std::vector<GameObject*> movedStatics;
    std::vector<SpriteRenderer*> changedStatics;
    std::vector<uint64_t> leftStatics;
    std::vector<StaticLayer::Drawing> putStatics;
    bool historyValid = false;  // fb holds the last frame `recorded` painted
    PainterMode painterMode = PainterMode::Fast;
    int64_t framesRendered = 0;
    int64_t lastDrawnFrame = -1;
};

}  // namespace iv
