// InitialSelection: selects a widget when its screen starts, so the focus is there before the
// first key is pressed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace iv {

class InitialSelection : public Component {
public:
    ObjectRef select;
    // Coming back from one of these scenes selects its widget instead (the button that led
    // there), so the player stands where they left.
    std::vector<std::pair<std::string, ObjectRef>> fromScene;

    void Start() override;
};

}  // namespace iv
