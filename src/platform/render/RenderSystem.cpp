// Frame composition: world sprites by depth, then canvases, then overlays.
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InsertionSort.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace iv {

RenderSystem::RenderSystem(Engine& engine, RenderConfig config) : world(engine) {
    if (!config.bakedSprites.empty())
        library.AddBaked(config.bakedSprites, loadErrors);
    else if (!config.assetsDir.empty())
        library.LoadDirectory(config.assetsDir + "/sprites", loadErrors);
    if (!config.assetsDir.empty()) {
        std::string error;
        textFont = PixelFont::LoadFile(config.assetsDir + "/font.txt", error);
        if (!textFont) loadErrors.push_back(error + " (text will not be drawn)");
    }
    for (auto& e : loadErrors) logging::Writef(LogLevel::Warn, "%s", e.c_str());
}

RenderSystem* RenderSystem::Of(const Engine& engine) { return engine.GetSystem<RenderSystem>(); }

Rgba RenderSystem::DrawWorld(Painter& painter, DrawList* list) {
    Camera* camera = Camera::Main(world);
    const Rgba background = camera ? camera->backgroundColor.WithAlpha(1).ToRgba() : Rgba{0, 0, 0, 255};
    if (!camera) {
        if (!list) painter.Clear(background);
        return background;
    }
    // The enabled sprites stay in last frame's drawing order, so sorting them again by this
    // frame's depths moves only what moved: an insertion sort, stable, over a nearly sorted list.
    auto& sprites = EnabledComponents<SpriteRenderer>::Of(world).MutableItems();
    drawOrder.clear();
    if (!list) covered.Reset();
    // A field is a thousand sprites spread over the heap, and most of a frame's work on them is
    // waiting for their memory: each renderer is fetched ahead, then its object.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (i + 2 * kAhead < sprites.size()) {
            const char* renderer = reinterpret_cast<const char*>(sprites[i + 2 * kAhead]);
            for (size_t line = 0; line < sizeof(SpriteRenderer); line += 64) __builtin_prefetch(renderer + line);
        }
        if (i + kAhead < sprites.size()) {
            const char* object = reinterpret_cast<const char*>(&sprites[i + kAhead]->gameObject());
            for (size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(object + line);
        }
        SpriteRenderer* r = sprites[i];
        const SpriteRenderer::Prepared& p = r->Prepare(*camera, painter);
        drawOrder.push_back({p.z, r->sortingOrder, r->CreationOrder(), r, &p});
        if (r->sprite && !list) covered.Mark(p.covered);
    }
    auto before = [](const DrawItem& a, const DrawItem& b) {
        if (a.z != b.z) return a.z > b.z;  // far (large z) first
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    };
    if (InsertionSort(drawOrder.begin(), drawOrder.end(), before))
        for (size_t i = 0; i < drawOrder.size(); ++i) sprites[i] = drawOrder[i].renderer;
    auto prepared = [](const DrawItem& item) -> const SpriteRenderer::Prepared& {
        return *static_cast<const SpriteRenderer::Prepared*>(item.prepared);
    };
    // Painted at once, the background is cleared only where no opaque sprite will paint over it.
    if (!list) painter.ClearUncovered(background, covered);
    for (const DrawItem& item : drawOrder) {
        if (!item.renderer->sprite) continue;
        const SpriteRenderer::Prepared& p = prepared(item);
        if (list)
            list->AddPrepared(*item.renderer->sprite, p.how, p.painting);
        else
            painter.DrawPrepared(*item.renderer->sprite, p.how, p.painting);
    }
    return background;
}

void RenderSystem::Render() {
    if (frameWanted && !frameWanted()) return;
    Draw();
}

void RenderSystem::Draw() {
    // The window turned: the frame takes the screen's new shape and starts afresh.
    if (fb.width != Screen::Width() || fb.height != Screen::Height()) {
        fb.Resize(Screen::Width(), Screen::Height());
        historyValid = false;
    }
    DrawAll(fb, painterMode, true);
    ++framesRendered;
    lastDrawnFrame = world.FrameCount();
}

void RenderSystem::DrawInto(Framebuffer& target, PainterMode mode) { DrawAll(target, mode, false); }

void RenderSystem::DrawAll(Framebuffer& target, PainterMode mode, bool kept) {
    Painter painter(target, mode);
    const bool record =
        kept && mode == PainterMode::Fast && target.width == Screen::Width() && target.height == Screen::Height();
    if (record) {
        recorded.Begin();
        painter.Record(&recorded);
    }
    const Rgba background = DrawWorld(painter, record ? &recorded : nullptr);
    Canvas::DrawAll(world, painter, *this);
    for (auto& draw : overlays) draw(painter);
    if (!record) {
        if (kept) historyValid = false;
        target.MarkAllChanged();
        return;
    }
    painter.Record(nullptr);
    const bool fromLast = historyValid;
    recorded.Paint(painter, background, fromLast);
    historyValid = true;
    if (fromLast)
        target.MarkChanged(recorded.ChangedRows(), recorded.TileRows());
    else
        target.MarkAllChanged();
}

}  // namespace iv
