#include "shell/MenuMainCoursor.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UISelectable.h"

namespace iv {

void MenuMainCoursor::OnPointerEnter(const PointerEventData& eventData) {
    // Only a pointer that moved onto the button takes the highlight: one resting where the
    // opening slides the buttons in (or where a screen comes up) leaves it where it is.
    if (!eventData.moved) return;
    EventSystem* events = EventSystem::Of(engine());
    const UISelectable* button = GetComponent<UISelectable>();
    if (events && button && button->Interactable()) events->SetSelectedGameObject(&gameObject());
}

}  // namespace iv
