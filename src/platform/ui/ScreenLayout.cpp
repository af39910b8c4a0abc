/*
 * Switches objects between two stored places as the screen turns from wide to tall and back.
 * TallLayout records the present place as both, registers the new layout with the engine's
 * ScreenLayouts, lets the caller edit the tall copy and applies the result. From then on LateFrame
 * compares the screen's change counter with the one last applied and reruns Apply on the layouts
 * still alive. An object must therefore be in its wide place before its first TallLayout or TallAt
 * call.
 */
#include "platform/ui/ScreenLayout.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace iv {

// Without a RectTransform rect stays false, and Apply then leaves the rectangle fields alone.
ScreenLayout::Place ScreenLayout::Current(const GameObject& object) {
    Place p;
    p.position = object.LocalPosition();
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        p.rect = true;
        p.size = rt->size;
        p.anchorMin = rt->anchorMin;
        p.anchorMax = rt->anchorMax;
        p.pivot = rt->pivot;
    }
    return p;
}

void ScreenLayout::Apply() {
    const bool isTall = Screen::Portrait();
    const Place& p = isTall ? tall : wide;
    GameObject& o = gameObject();
    // Only what differs between the shapes is set: what the game changes on its own (a size
    // setting that scales a control) stays as it is.
    if (wide.position != tall.position && o.LocalPosition() != p.position) o.SetLocalPosition(p.position);
    // Both are needed: a RectTransform to write to now, and one that was there when the place was
    // read, or the stored rectangle would be empty.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && p.rect) {
        if (wide.size != tall.size) rt->size = p.size;
        if (wide.anchorMin != tall.anchorMin) rt->anchorMin = p.anchorMin;
        if (wide.anchorMax != tall.anchorMax) rt->anchorMax = p.anchorMax;
        if (wide.pivot != tall.pivot) rt->pivot = p.pivot;
    }
    // Runs on every Apply, even when the two places are equal, so the work must bear being
    // repeated.
    if (onShape) onShape(o, isTall);
}

ScreenLayouts& ScreenLayouts::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<ScreenLayouts>()) return *s;
    return engine.AddSystem(std::make_unique<ScreenLayouts>());
}

// The list holds references, not the layouts themselves, so a destroyed layout leaves an empty
// entry that Refresh passes over.
void ScreenLayouts::Add(ScreenLayout& layout) {
    // Spent ones go when the list would grow: a scene's layouts leave with it.
    if (layouts.size() == layouts.capacity())
        layouts.erase(std::remove_if(layouts.begin(), layouts.end(), [](const auto& l) { return !l; }), layouts.end());
    layouts.emplace_back(layout);
    appliedShape = Screen::Changes();
}

void ScreenLayouts::Refresh() {
    if (appliedShape == Screen::Changes()) return;
    appliedShape = Screen::Changes();
    for (const auto& l : layouts)
        if (l) l->Apply();
}

void ScreenLayouts::LateFrame() { Refresh(); }

ScreenLayout& TallLayout(GameObject& object, const std::function<void(ScreenLayout::Place& tall)>& edit) {
    auto* layout = object.GetComponent<ScreenLayout>();
    if (!layout) {
        layout = &object.AddComponent<ScreenLayout>();
        // Read only once. On a tall screen a later call would find the object already in its tall
        // place and record that as wide; instead, later edits build on the tall place left by
        // earlier ones.
        layout->wide = layout->tall = ScreenLayout::Current(object);
        ScreenLayouts::Of(object.engine()).Add(*layout);
    }
    edit(layout->tall);
    layout->Apply();
    return *layout;
}

ScreenLayout& TallAt(GameObject& object, Vec2 at) {
    return TallLayout(object, [at](ScreenLayout::Place& p) { p.position = {at.x, at.y, p.position.z}; });
}

ScreenLayout& TallAt(GameObject& object, Vec2 at, Vec2 size) {
    const auto* rt = object.GetComponent<RectTransform>();
    const Vec2 wideSize = rt ? rt->size : size;
    // Children that span the widget (a label, a field's text) follow its width and height.
    for (GameObject* child : object.Children())
        if (const auto* c = child->GetComponent<RectTransform>();
            c && c->anchorMin == c->anchorMax && c->size.x >= wideSize.x - 16 && c->size.x <= wideSize.x) {
            // A label counts as spanning when it is at most 16 narrower than the widget: if the
            // widget goes from 200 to 300 wide, labels of 184 to 200 grow by 100 and keep their
            // margin. Children with stretched anchors are left out, since they follow the parent
            // by themselves.
            const Vec2 grow = size - wideSize;
            TallLayout(*child, [grow](ScreenLayout::Place& p) { p.size = p.size + grow; });
        }
    return TallLayout(object, [at, size](ScreenLayout::Place& p) {
        p.position = {at.x, at.y, p.position.z};
        p.size = size;
    });
}

}  // namespace iv
