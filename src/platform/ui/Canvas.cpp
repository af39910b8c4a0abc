// Canvas traversal and drawing.
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/InsertionSort.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

namespace {

// The frame passed in is already the object's own; each child's is derived from it on the way
// down. A child switched off drops its whole subtree from the walk.
void VisitTree(GameObject& o, const UIFrame& frame, const std::function<void(GameObject&, const UIFrame&)>& visitor) {
    visitor(o, frame);
    // Copy: a visitor may add children (a handler instantiating a widget), which must not
    // invalidate this walk.
    std::vector<GameObject*> kids = o.Children();
    // The list is taken after the visitor has run, so children it added to this object are still
    // walked.
    for (GameObject* child : kids)
        if (child->activeSelf()) VisitTree(*child, RectTransform::ChildFrame(frame, *child), visitor);
}
}  // namespace

// RootCanvases finds canvases only through this registry, so one that is not registered is neither
// drawn nor given input.
void Canvas::OnEnable() { EnabledComponents<Canvas>::Of(engine()).Add(*this); }

void Canvas::OnDisable() { EnabledComponents<Canvas>::Of(engine()).Remove(*this); }

void Canvas::Visit(const std::function<void(GameObject&, const UIFrame&)>& visitor) const {
    // VisitTree tests only the children's own switch, so the state of the ancestors has to be
    // settled here.
    if (!gameObject().activeInHierarchy()) return;
    VisitTree(gameObject(), RectTransform::FrameOf(gameObject()), visitor);
}

void Canvas::PickDrawSteps() const {
    drawSteps.clear();
    drawGraphics.clear();
    // Depth first, children in order after their parent: the order they are drawn in.
    const auto pick = [this](const auto& self, const GameObject& o, uint32_t parent) -> void {
        // Both indices are read before anything is pushed: they are where this object's step and
        // its first graphic will land.
        const auto step = static_cast<uint32_t>(drawSteps.size());
        const auto first = static_cast<uint32_t>(drawGraphics.size());
        for (const auto& c : o.Components())
            if (auto* g = dynamic_cast<const UIGraphic*>(c.get())) drawGraphics.push_back(g);
        // The root passes 0 as its parent, which is its own index; Draw treats step 0 apart and
        // never looks that parent up.
        drawSteps.push_back(
            {&o, o.GetComponent<RectTransform>(), parent, first, static_cast<uint32_t>(drawGraphics.size()) - first});
        // Recursing after the push puts a parent's step before those of its children, and Draw
        // needs that to find the parent's frame ready.
        for (const GameObject* child : o.Children())
            if (child->activeSelf()) self(self, *child, step);
    };
    pick(pick, gameObject(), 0);
    drawStepsEpoch = gameObject().TreeEpoch();
    drawStepsKnown = true;
}

void Canvas::Draw(Painter& painter, const RenderSystem& render) const {
    if (!gameObject().activeInHierarchy()) return;
    if (!drawStepsKnown || drawStepsEpoch != gameObject().TreeEpoch()) PickDrawSteps();
    // Drawing changes no widget; a widget switched off is skipped where it stands.
    stepFrames.resize(drawSteps.size());
    for (size_t i = 0; i < drawSteps.size(); ++i) {
        const DrawStep& step = drawSteps[i];
        // Frames are worked out on each draw and only the walk order is kept, so a widget that
        // merely moves needs no new pick.
        stepFrames[i] = i == 0 ? RectTransform::FrameOf(*step.object)
                               : RectTransform::ChildFrame(stepFrames[step.parent], *step.object, step.rect);
        for (uint32_t g = step.firstGraphic; g < step.firstGraphic + step.graphics; ++g)
            if (drawGraphics[g]->enabled()) drawGraphics[g]->Draw(painter, render, stepFrames[i]);
    }
}

void Canvas::RootCanvases(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    const auto* canvases = EnabledComponents<Canvas>::Find(engine);
    if (!canvases) return;
    for (Canvas* c : canvases->Items()) {
        GameObject* parent = c->gameObject().Parent();
        // A nested canvas is reached by the walk of the one around it; listed here as well, it
        // would be drawn twice.
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        out.push_back(c);
    }
    // Few canvases, nearly always already in order.
    InsertionSort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Creation order settles equal sorting orders: orders 0, 5, 0 made in that sequence come
        // out as first, third, second.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->CreationOrder() < b->CreationOrder();
    });
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    RootCanvases(engine, out);
    return out;
}

void Canvas::InputCanvases(const Engine& engine, std::vector<Canvas*>& all) {
    RootCanvases(engine, all);
    // Searched from the top down, so the topmost modal decides. With a HUD, a modal dialog and a
    // tooltip, bottom first, i stops at 1 and only the HUD is erased.
    for (size_t i = all.size(); i-- > 0;)
        if (all[i]->modal) {
            all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // A canvas whose raycaster is switched off is shown but takes nothing.
    std::erase_if(all, [](const Canvas* c) {
        // This runs after the modal cut, so a modal canvas with its raycaster off still shuts out
        // those below it. A canvas with no raycaster at all stays in.
        const auto* raycaster = c->GetComponent<GraphicRaycaster>();
        return raycaster && !raycaster->enabled();
    });
}

std::vector<Canvas*> Canvas::InputCanvases(const Engine& engine) {
    std::vector<Canvas*> all;
    InputCanvases(engine, all);
    return all;
}

void Canvas::DrawAll(const Engine& engine, Painter& painter, const RenderSystem& render) {
    // Kept between calls so that the list's memory is reused; RootCanvases clears the old contents
    // first.
    thread_local std::vector<Canvas*> roots;
    RootCanvases(engine, roots);
    for (Canvas* c : roots) c->Draw(painter, render);
}

}  // namespace iv
