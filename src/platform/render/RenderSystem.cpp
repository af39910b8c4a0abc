// Frame composition: world sprites by depth, then canvases, then overlays.
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>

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
    struct Item {
        float z;
        int order;
        uint64_t serial;
        const SpriteRenderer* renderer;
    };
    std::vector<Item> items;
    for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>())
        if (r->enabled() && r->sprite)
            items.push_back({r->gameObject().Position().z, r->sortingOrder, r->CreationOrder(), r});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.z != b.z) return a.z > b.z;  // far (large z) first
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    for (auto& item : items) item.renderer->Draw(painter, *camera);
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
