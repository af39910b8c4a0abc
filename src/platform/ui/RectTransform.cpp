// Widget rectangle layout.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace iv {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A canvas counts as top-level only when no other canvas is found from its parent upwards; a
// nested canvas is laid out like a plain widget.
bool IsTopLevelCanvas(const GameObject& o) {
    if (!o.GetComponent<Canvas>()) return false;
    return !o.Parent() || !o.Parent()->GetComponentInParent<Canvas>();
}
}  // namespace

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const GameObject& child) {
    return ChildFrame(parent, child, child.GetComponent<RectTransform>());
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const GameObject& child, const RectTransform* rt) {
    Vec2 aMin = rt ? rt->anchorMin : Vec2{0.5f, 0.5f};
    Vec2 aMax = rt ? rt->anchorMax : Vec2{0.5f, 0.5f};
    Vec2 own = rt ? rt->size : Vec2{0, 0};
    UIFrame f;
    f.pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // The parent's rectangle in its own units, relative to its pivot.
    Vec2 lo{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    // lo and hi are the parent's opposite corners measured from its pivot: a 960 x 540 parent with
    // a centred pivot gives (-480, -270) and (480, 270).
    Vec2 hi{(1 - parent.pivot.x) * parent.size.x, (1 - parent.pivot.y) * parent.size.y};
    Vec2 anchorLo{Lerp(lo.x, hi.x, aMin.x), Lerp(lo.y, hi.y, aMin.y)};
    Vec2 anchorHi{Lerp(lo.x, hi.x, aMax.x), Lerp(lo.y, hi.y, aMax.y)};
    // Equal anchors leave no span, so the size is the widget's own. Anchors 0..1 in a parent 960
    // wide with an own width of -20 give 940.
    f.size = {anchorHi.x - anchorLo.x + own.x, anchorHi.y - anchorLo.y + own.y};
    // The point the local position counts from lies between the anchors at the pivot's fraction,
    // and is the anchor itself when both coincide.
    Vec2 reference{Lerp(anchorLo.x, anchorHi.x, f.pivot.x), Lerp(anchorLo.y, anchorHi.y, f.pivot.y)};
    Vec3 p = child.LocalPosition();
    Vec2 pivotLocal{reference.x + p.x, reference.y + p.y};
    // Only the parent's scale moves the pivot; the widget's own scale enters f.scale below and so
    // acts on its extent and its children.
    f.origin = {parent.origin.x + parent.scale.x * pivotLocal.x, parent.origin.y + parent.scale.y * pivotLocal.y};
    Vec2 s = child.LocalScale();
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

// Climbs to the top-level canvas or the root, which takes the default screen-wide frame whatever
// its own position, then applies ChildFrame on the way back down. Nothing is cached, so each call
// walks all the ancestors.
UIFrame RectTransform::FrameOf(const GameObject& object) {
    if (!object.Parent() || IsTopLevelCanvas(object)) return UIFrame{};
    return ChildFrame(FrameOf(*object.Parent()), object);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return Frame().ContainsCanvasPoint(UIFrame::ScreenToCanvas(screen));
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    return Frame().CanvasToLocal(UIFrame::ScreenToCanvas(screen), local);
}

bool ScreenToLocal(const GameObject& widget, Vec2 screenPoint, Vec2& local) {
    return RectTransform::FrameOf(widget).CanvasToLocal(UIFrame::ScreenToCanvas(screenPoint), local);
}

}  // namespace iv
