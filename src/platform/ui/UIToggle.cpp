// Toggle switching and groups.
#include "platform/ui/UIToggle.h"

#include "platform/core/Engine.h"

namespace iv {

void UIToggle::SetIsOn(bool value, bool notify) {
    UIToggleGroup* g = group.Get();
    if (g && !value && isOn && !g->allowSwitchOff) {
        bool othersOn = false;
        for (UIToggle* t : g->Toggles())
            if (t != this && t->IsOn()) othersOn = true;
        if (!othersOn) return;  // the last one on stays on
    }
    if (value == isOn) return;
    // Must be set before the group is told: the others are turned off through this same method,
    // and each refuses unless it finds another toggle on, which is this one.
    isOn = value;
    // Listeners run last, when the check mark and the group have settled.
    ShowGraphic();
    if (isOn && g) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(isOn);
}

void UIToggle::Start() {
    UISelectable::Start();
    ShowGraphic();
}

void UIToggle::ShowGraphic() {
    if (UIGraphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace iv
