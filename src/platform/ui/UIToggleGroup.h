// Keeps at most one toggle of the group on; with allowSwitchOff false, also at least one.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace iv {

class UIToggle;

class UIToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles that name this group, in creation order.
    std::vector<UIToggle*> Toggles() const;
    bool AnyTogglesOn() const;
    // Turns the group's other toggles off (their listeners hear it).
    void NotifyToggleOn(UIToggle& on);
};

}  // namespace iv
