/*
 * Sets the focus once at the start: the first fromScene entry with the previous scene's name and a
 * set widget wins, otherwise select is used.
 */
#include "shell/InitialSelection.h"

#include "platform/ui/EventSystem.h"

namespace iv {

void InitialSelection::Start() {
    EventSystem* events = EventSystem::Of(engine());
    if (!events) return;
    for (const auto& [scene, widget] : fromScene)
        if (scene == engine().PreviousScene() && widget) {
            events->SetSelectedGameObject(widget.Get());
            return;
        }
    if (select) events->SetSelectedGameObject(select.Get());
}

}  // namespace iv
