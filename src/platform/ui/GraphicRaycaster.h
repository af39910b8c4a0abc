// Lets pointers and keys reach the widgets of its canvas. Switched off, the canvas is still drawn
// but takes no input: no raycast hits it, the selection cannot move onto its widgets, and a widget
// of it that is selected takes no Enter (the screen under a dialog). A canvas without one takes
// input as usual.
#pragma once

#include "platform/core/Component.h"

namespace iv {

class GraphicRaycaster : public Component {
public:
    // False when the widget's outermost canvas takes no input now: its raycaster is switched off,
    // or a modal canvas is up over it.
    static bool InputReaches(const GameObject& widget);
};

}  // namespace iv
