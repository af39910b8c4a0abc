// What a pointer event tells its handler: which pointer (mouse -1, touches by finger id), where
// it is in screen pixels (origin top-left, y down), and the objects it is pressing, dragging and over.
#pragma once

#include "platform/core/Refs.h"
#include "platform/core/Vec.h"
#include "platform/render/Camera.h"

namespace iv {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;                          // now
    Vec2 delta;                             // since the previous frame
    bool moved = false;                     // moved, or appeared, in this frame
    Vec2 pressPosition;                     // where it went down
    ObjectRef pointerCurrentRaycast;        // topmost raycast target under the pointer, or null
    ObjectRef pointerEnter;                 // the object the pointer is over (same, as last entered)
    ObjectRef pointerPress;                 // the object that took the press
    ObjectRef pointerDrag;                  // the object that takes the drag
    ComponentRef<Camera> pressEventCamera;  // camera of the canvas the press landed on
    ComponentRef<Camera> enterEventCamera;  // camera of the canvas under the pointer
    bool dragging = false;
    float scrollDelta = 0;  // wheel notches of a scroll event, up positive
};

}  // namespace iv
