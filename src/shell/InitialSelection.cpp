/*
 * Hands the chosen widget to the event system; without either, the selection stays unchanged.
 */
#include "shell/InitialSelection.h"

#include "platform/ui/EventSystem.h"

namespace iv {

void InitialSelection::Start() {
    if (EventSystem* events = EventSystem::Of(engine()); events && select) events->SetSelectedGameObject(select.Get());
}

}  // namespace iv
