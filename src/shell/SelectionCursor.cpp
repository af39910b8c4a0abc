/*
 * Each LateUpdate follows the event system's selection: it decides visibility first, then turns
 * the widget's canvas position into one local to the cursor's parent.
 */
#include "shell/SelectionCursor.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"

namespace iv {

namespace {
// An object counts as being under itself.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

void SelectionCursor::LateUpdate() {
    EventSystem* events = EventSystem::Of(engine());
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const bool show = selected && area && selected->activeInHierarchy() && IsUnder(selected, area.Get());
    if (auto* picture = GetComponent<UIGraphic>()) picture->SetEnabled(show);
    if (!show) return;
    const UIFrame target = RectTransform::FrameOf(*selected);
    const Vec2 at = Vec2{target.Left(), target.CanvasCenter().y} + offset;
    const GameObject* parent = gameObject().Parent();
    // Local positions count from the parent's origin: a target x of 300 under a parent at 100
    // gives 200.
    const Vec2 origin = parent ? RectTransform::FrameOf(*parent).origin : Vec2{};
    gameObject().SetLocalPosition({at.x - origin.x, at.y - origin.y, 0});
}

}  // namespace iv
