// SelectionCursor: on a small picture under a canvas; it stands beside whichever widget of its
// area is selected, and hides while none is.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class SelectionCursor : public Component {
public:
    ObjectRef area;  // only widgets under this object get the cursor
    Vec2 offset;     // from the middle of the widget's left edge, canvas pixels

    void LateUpdate() override;
};

}  // namespace iv
