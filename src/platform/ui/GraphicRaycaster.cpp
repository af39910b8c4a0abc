#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace iv {

bool GraphicRaycaster::InputReaches(const GameObject& widget) {
    Canvas* outermost = nullptr;
    for (const GameObject* o = &widget; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) outermost = c;
    if (!outermost) return true;
    // Asked every frame for the selected widget: the list keeps its memory.
    thread_local std::vector<Canvas*> open;
    Canvas::InputCanvases(widget.engine(), open);
    return std::find(open.begin(), open.end(), outermost) != open.end();
}

}  // namespace iv
