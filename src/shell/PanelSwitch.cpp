/*
 * Registers Switch by name and swaps the panels, showing the new one before the selection moves
 * into it.
 */
#include "shell/PanelSwitch.h"

#include "platform/ui/EventSystem.h"

namespace iv {

void PanelSwitch::Awake() {
    Bind("Switch", [this] { Switch(); });
}

void PanelSwitch::Switch() {
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
    if (EventSystem* events = EventSystem::Of(engine()); events && select) events->SetSelectedGameObject(select.Get());
}

}  // namespace iv
