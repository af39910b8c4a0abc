// Canvas traversal and drawing.
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

namespace {
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

void VisitTree(GameObject& o, const UIFrame& frame, const std::function<void(GameObject&, const UIFrame&)>& visitor) {
    visitor(o, frame);
    // Copy: a visitor may add children (a handler instantiating a widget), which must not
    // invalidate this walk.
    std::vector<GameObject*> kids = o.Children();
    for (GameObject* child : kids)
        if (child->activeSelf()) VisitTree(*child, RectTransform::ChildFrame(frame, *child), visitor);
}
}  // namespace

Canvas::Canvas() : serial(NextSerial()) {}

void Canvas::Visit(const std::function<void(GameObject&, const UIFrame&)>& visitor) const {
    if (!gameObject().activeInHierarchy()) return;
    VisitTree(gameObject(), RectTransform::FrameOf(gameObject()), visitor);
}

void Canvas::Draw(Painter& painter, const RenderSystem& render) const {
    Visit([&](GameObject& o, const UIFrame& frame) {
        for (auto& c : o.Components())
            if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->enabled()) g->Draw(painter, render, frame);
    });
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        GameObject* parent = c->gameObject().Parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationOrder() < b->CreationOrder();
    });
    return out;
}

std::vector<Canvas*> Canvas::InputCanvases(const Engine& engine) {
    std::vector<Canvas*> all = RootCanvases(engine);
    for (size_t i = all.size(); i-- > 0;)
        if (all[i]->modal) {
            all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // A canvas whose raycaster is switched off is shown but takes nothing.
    std::erase_if(all, [](const Canvas* c) {
        const auto* raycaster = c->GetComponent<GraphicRaycaster>();
        return raycaster && !raycaster->enabled();
    });
    return all;
}

void Canvas::DrawAll(const Engine& engine, Painter& painter, const RenderSystem& render) {
    for (Canvas* c : RootCanvases(engine)) c->Draw(painter, render);
}

}  // namespace iv
