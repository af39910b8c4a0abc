// The rectangle of a UI widget, in the pixels of its parent. The object's local position is the
// offset of the pivot from the anchor point in the parent's rectangle (y up); size is the
// widget's width and height, or, on an axis whose anchors differ, what is added to the span
// between the anchors (so anchors 0..1 with size 0 fill the parent).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIFrame.h"

namespace iv {

class RectTransform : public Component {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};      // fraction of the rectangle from its bottom-left
    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};

    // Width and height in this widget's own units (after anchor stretching).
    Vec2 RectSize() const { return Frame().size; }
    UIFrame Frame() const { return FrameOf(gameObject()); }
    PixelRect ScreenRect() const { return Frame().ScreenRect(); }
    // Screen points are framebuffer pixels (origin top-left, y down).
    bool ContainsScreenPoint(Vec2 screen) const;
    // The screen point in this widget's local space: pixels from the pivot, y up. False (and
    // local untouched) when it cannot be converted (a widget scaled to zero).
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;

    // Frames of objects under a canvas; an object without RectTransform counts as a zero-sized
    // widget at its local position. A top-level canvas, or an object under none, covers the screen.
    static UIFrame FrameOf(const GameObject& object);
    static UIFrame ChildFrame(const UIFrame& parent, const GameObject& child);
    // The same with the child's RectTransform (or null) already found.
    static UIFrame ChildFrame(const UIFrame& parent, const GameObject& child, const RectTransform* rect);
};

// Free form of RectTransform::ScreenToLocal for any widget object.
bool ScreenToLocal(const GameObject& widget, Vec2 screenPoint, Vec2& local);

}  // namespace iv
