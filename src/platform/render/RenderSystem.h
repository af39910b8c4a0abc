// Draws each frame into the 960 x 540 framebuffer: the world's sprites through the main camera,
// back to front, then the UI canvases in order, then the overlays. Owns the sprite library and
// the font, both loaded once when the system is made.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AssetFolder.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteLibrary.h"

namespace iv {

class Engine;
class Painter;

struct RenderConfig {
    // Folder holding sprites/*.txt and font.txt; empty loads nothing (tests add their own art).
    std::string assetsDir = AssetFolder::AssetPath();
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine, RenderConfig config = {});

    void Render() override;

    // The last frame drawn; what a window presents and a screenshot writes.
    const Framebuffer& frame() const { return fb; }
    Framebuffer& frame() { return fb; }
    int64_t FramesRendered() const { return framesRendered; }

    SpriteLibrary& sprites() { return library; }
    const SpriteLibrary& sprites() const { return library; }
    // The text font; null when none was loaded (text then draws nothing).
    const PixelFont* font() const { return textFont ? &*textFont : nullptr; }
    void SetFont(PixelFont font) { textFont = std::move(font); }
    // Adds a drawing made over everything else each frame, after the canvases, in the order
    // added: screens of the platform's own (a full-screen ad) that no game canvas may cover. The
    // function is called only from Render; it may capture systems of the same engine.
    void AddOverlay(std::function<void(Painter&)> draw) { overlays.push_back(std::move(draw)); }
    // Messages about art that could not be loaded (also written to stderr).
    const std::vector<std::string>& LoadErrors() const { return loadErrors; }

    static RenderSystem* Of(const Engine& engine);

private:
    void DrawWorld(Painter& painter);
    Engine& world;
    Framebuffer fb;
    SpriteLibrary library;
    std::optional<PixelFont> textFont;
    std::vector<std::string> loadErrors;
    std::vector<std::function<void(Painter&)>> overlays;
    int64_t framesRendered = 0;
};

}  // namespace iv
