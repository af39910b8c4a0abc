// The controls a finger can press on the screen now and the areas they answer in, for layout
// checks and for the page's test: buttons, toggles, sliders and fields by their hit areas (see
// EventSystem::minimumTarget), and what lists its own controls (the on-screen pad's arms, a
// full-screen ad's close button).
#pragma once

#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace iv {

struct ControlArea {
    std::string name;
    PixelRect area;  // screen pixels, origin top-left, y down
};

// A component whose object's widgets are not pressed as widgets but through it (a pad that
// answers by the finger's angle): it names its controls and the areas they answer in, and the
// widgets under its object are not listed on their own.
class IControlSource {
public:
    virtual ~IControlSource() = default;
    virtual void ListControls(std::vector<ControlArea>& out) const = 0;
};

}  // namespace iv
