#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace iv {

bool GraphicRaycaster::InputReaches(const GameObject& widget) {
    const GameObject* outermost = nullptr;
    for (const GameObject* o = &widget; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) outermost = o;
    if (!outermost) return true;
    const auto* raycaster = outermost->GetComponent<GraphicRaycaster>();
    return !raycaster || raycaster->enabled();
}

}  // namespace iv
