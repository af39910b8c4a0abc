/*
 * Pointer entry moves the selection here only while the button accepts input; a disabled one
 * leaves it where it was.
 */
#include "shell/MenuMainCoursor.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UISelectable.h"

namespace iv {

void MenuMainCoursor::OnPointerEnter(const PointerEventData&) {
    EventSystem* events = EventSystem::Of(engine());
    const UISelectable* button = GetComponent<UISelectable>();
    if (events && button && button->Interactable()) events->SetSelectedGameObject(&gameObject());
}

}  // namespace iv
