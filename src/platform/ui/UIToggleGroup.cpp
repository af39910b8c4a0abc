// Toggle group bookkeeping.
#include "platform/ui/UIToggleGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/UIToggle.h"

namespace iv {

// Membership is looked up afresh on each call, so a toggle whose group changes needs no
// registering.
std::vector<UIToggle*> UIToggleGroup::Toggles() const {
    std::vector<UIToggle*> out;
    for (UIToggle* t : engine().FindObjectsOfType<UIToggle>())
        if (t->group.Get() == this) out.push_back(t);
    return out;
}

bool UIToggleGroup::AnyTogglesOn() const {
    for (UIToggle* t : Toggles())
        if (t->IsOn()) return true;
    return false;
}

// The given toggle must already be on, or the last other one would refuse to go off. Turning one
// off does not call back here.
void UIToggleGroup::NotifyToggleOn(UIToggle& on) {
    for (UIToggle* t : Toggles())
        if (t != &on && t->IsOn()) t->SetIsOn(false);
}

}  // namespace iv
