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
#include "platform/render/StaticSprites.h"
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
    stillUsed = false;
    if (!camera) {
        if (!list) painter.Clear(background);
        staticsFollowed = false;  // a camera that comes takes them all afresh
        FollowStatics();
        return background;
    }
    auto before = [](const DrawItem& a, const DrawItem& b) {
        return StaticLayer::Before(a.z, a.order, a.serial, b.z, b.order, b.serial);
    };
    auto& sprites = EnabledComponents<SpriteRenderer>::Of(world).MutableItems();
    const StaticSprites* statics = StaticSprites::Find(world);
    if (!list) {
        // Painted at once, into another framebuffer or by the straightforward painter (the
        // reference the tests hold the fast frames to): every sprite, static or not, in order.
        const bool fast = painter.Mode() == PainterMode::Fast;
        drawOrder.clear();
        covered.Reset();
        const auto add = [&](SpriteRenderer* r) {
            if (fast) {
                const SpriteRenderer::Prepared& p = r->Prepare(*camera, painter);
                drawOrder.push_back({p.z, r->sortingOrder, r->CreationOrder(), r, &p});
                if (r->sprite) covered.Mark(p.covered);
            } else {
                // Worked out afresh, leaving what the renderers keep for the fast painter as it is.
                drawOrder.push_back({r->gameObject().Position().z, r->sortingOrder, r->CreationOrder(), r, nullptr});
            }
        };
        for (SpriteRenderer* r : sprites) add(r);
        if (statics)
            for (SpriteRenderer* r : statics->All()) add(r);
        std::sort(drawOrder.begin(), drawOrder.end(), before);
        // The background is cleared only where no opaque sprite will paint over it.
        painter.ClearUncovered(background, covered);
        for (const DrawItem& item : drawOrder) {
            if (!item.renderer->sprite) continue;
            if (fast) {
                const auto& p = *static_cast<const SpriteRenderer::Prepared*>(item.prepared);
                painter.DrawPrepared(*item.renderer->sprite, p.how, p.painting);
            } else {
                painter.DrawSprite(*item.renderer->sprite, item.renderer->Drawing(*camera));
            }
        }
        return background;
    }
    // The static sprites: only those that joined, changed or left since the last drawing are
    // looked at; all of them again when what every drawing depends on changed (the camera, the
    // screen's shape) or frames went undrawn meanwhile.
    const bool refresh = !staticsFollowed || camera != staticCamera ||
                         camera->gameObject().DrawVersion() != staticCameraPose ||
                         camera->pixelsPerUnit != staticPixelsPerUnit || Screen::Width() != staticScreenW ||
                         Screen::Height() != staticScreenH;
    staticsFollowed = true;
    staticCamera = camera;
    staticCameraPose = camera->gameObject().DrawVersion();
    staticPixelsPerUnit = camera->pixelsPerUnit;
    staticScreenW = Screen::Width();
    staticScreenH = Screen::Height();
    still.Begin(background, !historyValid || refresh);
    putStatics.clear();
    const auto put = [&](SpriteRenderer* r) {
        const SpriteRenderer::Prepared& p = r->Prepare(*camera, painter);
        putStatics.push_back({p.z, r->sortingOrder, r->CreationOrder(), r->sprite.get(), &p.how, &p.painting});
    };
    if (StaticSprites* changes = StaticSprites::Find(world)) {
        world.TakeDrawMovedObjects(movedStatics);
        for (GameObject* o : movedStatics)
            if (auto* r = o->GetComponent<SpriteRenderer>()) r->Changed();
        changes->Take(changedStatics, leftStatics);
        if (refresh) {
            still.Clear();
            for (SpriteRenderer* r : changes->All()) put(r);
        } else {
            still.Remove(leftStatics);
            for (SpriteRenderer* r : changedStatics) put(r);
        }
        still.Put(putStatics);
        still.Sort();
    } else if (refresh) {
        still.Clear();
    }
    // The other sprites stay in last frame's drawing order, so sorting them again by this
    // frame's depths moves only what moved: an insertion sort, stable, over a nearly sorted list.
    drawOrder.clear();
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
    }
    if (InsertionSort(drawOrder.begin(), drawOrder.end(), before))
        for (size_t i = 0; i < drawOrder.size(); ++i) sprites[i] = drawOrder[i].renderer;
    // Both in drawing order, merged: the layer keeps in its picture what it may, the list
    // records the rest.
    const std::vector<StaticLayer::Entry>& kept = still.Entries();
    size_t k = 0;
    const auto offerKept = [&] {
        if (!still.Offer(k)) list->AddPrepared(*kept[k].sprite, *kept[k].how, *kept[k].prepared);
        ++k;
    };
    for (const DrawItem& item : drawOrder) {
        while (k < kept.size() &&
               StaticLayer::Before(kept[k].z, kept[k].order, kept[k].serial, item.z, item.order, item.serial))
            offerKept();
        if (!item.renderer->sprite) continue;
        const auto& p = *static_cast<const SpriteRenderer::Prepared*>(item.prepared);
        if (!p.painting.look) continue;  // it paints nothing
        still.OfferOther(p.painting.touched);
        list->AddPrepared(*item.renderer->sprite, p.how, p.painting);
    }
    while (k < kept.size()) offerKept();
    still.Finish();
    stillUsed = true;
    return background;
}

void RenderSystem::FollowStatics() {
    // Nothing is drawn this frame, but what happened to the static sprites is taken all the
    // same, so the lists stay small: those that moved are noted as changed (and worked out when
    // next drawn), those that left leave the layer. Before the first drawing (or after the
    // camera went) it is only dropped: the next drawing takes them all afresh.
    world.TakeDrawMovedObjects(movedStatics);
    StaticSprites* changes = StaticSprites::Find(world);
    if (!staticsFollowed) {
        if (changes) changes->Take(changedStatics, leftStatics);
        return;
    }
    for (GameObject* o : movedStatics)
        if (auto* r = o->GetComponent<SpriteRenderer>()) r->Changed();
    if (changes) {
        changes->TakeLeft(leftStatics);
        still.Remove(leftStatics);
    }
}

void RenderSystem::Render() {
    if (frameWanted && !frameWanted()) {
        FollowStatics();
        return;
    }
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
    recorded.Paint(painter, background, fromLast, stillUsed ? &still : nullptr);
    historyValid = true;
    if (fromLast)
        target.MarkChanged(recorded.ChangedRows(), recorded.TileRows());
    else
        target.MarkAllChanged();
}

}  // namespace iv
