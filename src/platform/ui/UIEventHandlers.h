// The events a component can take from the event system, one small interface each. The event
// goes to the topmost raycast target under the pointer, or, when that object has no component
// taking the event, to the nearest ancestor that has one. Components that also implement
// IEventFilter are skipped for the events they decline (so an event trigger that listens only for
// exits does not swallow presses meant for its parent).
#pragma once

#include "platform/ui/PointerEventData.h"

namespace iv {

enum class UIEventKind {
    PointerDown,
    PointerUp,
    PointerClick,
    PointerEnter,
    PointerExit,
    BeginDrag,
    Drag,
    EndDrag,
    Select,
    Deselect,
    Submit,
    Move,
    Scroll
};

enum class MoveDirection { Left, Right, Up, Down };

class IEventFilter {
public:
    virtual ~IEventFilter() = default;
    virtual bool Accepts(UIEventKind kind) const = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Goes to the object that took the press, wherever the pointer is let go.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Press and release on the same object.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // Every frame the pointer moves while held; always the object the drag began on.
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // The mouse wheel turned over the object (or, with no mouse, while it or a child is selected).
    virtual void OnScroll(const PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    // Enter or the pad's A while the object is selected.
    virtual void OnSubmit() = 0;
};

}  // namespace iv
