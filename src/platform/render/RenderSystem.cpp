// Frame composition: world sprites by depth, then canvases, then overlays.
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace iv {

RenderSystem::RenderSystem(Engine& engine, RenderConfig config) : world(engine) {
    if (!config.assetsDir.empty()) {
        library.LoadDirectory(config.assetsDir + "/sprites", loadErrors);
        std::string error;
        textFont = PixelFont::LoadFile(config.assetsDir + "/font.txt", error);
        if (!textFont) loadErrors.push_back(error + " (text will not be drawn)");
    }
    for (auto& e : loadErrors) std::fprintf(stderr, "ironvale: %s\n", e.c_str());
}

RenderSystem* RenderSystem::Of(const Engine& engine) { return engine.GetSystem<RenderSystem>(); }

void RenderSystem::DrawWorld(Painter& painter) {
    Camera* camera = Camera::Main(world);
    painter.Clear(camera ? camera->backgroundColor.WithAlpha(1).ToRgba() : Rgba{0, 0, 0, 255});
    if (!camera) return;
    // The enabled sprites stay in last frame's drawing order, so sorting them again by this
    // frame's depths moves only what moved: an insertion sort, stable, over a nearly sorted list.
    auto& sprites = EnabledComponents<SpriteRenderer>::Of(world).MutableItems();
    drawOrder.clear();
    for (SpriteRenderer* r : sprites)
        drawOrder.push_back({r->gameObject().Position().z, r->sortingOrder, r->CreationOrder(), r});
    auto before = [](const DrawItem& a, const DrawItem& b) {
        if (a.z != b.z) return a.z > b.z;  // far (large z) first
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    };
    for (size_t i = 1; i < drawOrder.size(); ++i) {
        if (!before(drawOrder[i], drawOrder[i - 1])) continue;
        DrawItem moving = drawOrder[i];
        size_t j = i;
        for (; j > 0 && before(moving, drawOrder[j - 1]); --j) drawOrder[j] = drawOrder[j - 1];
        drawOrder[j] = moving;
    }
    for (size_t i = 0; i < drawOrder.size(); ++i) sprites[i] = drawOrder[i].renderer;
    for (const DrawItem& item : drawOrder)
        if (item.renderer->sprite) item.renderer->Draw(painter, *camera);
}

void RenderSystem::Render() {
    if (frameWanted && !frameWanted()) return;
    Draw();
}

void RenderSystem::Draw() {
    Painter painter(fb);
    DrawWorld(painter);
    Canvas::DrawAll(world, painter, *this);
    for (auto& draw : overlays) draw(painter);
    ++framesRendered;
    lastDrawnFrame = world.FrameCount();
}

}  // namespace iv
