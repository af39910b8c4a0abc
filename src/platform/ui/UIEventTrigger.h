// Binds pointer events of its object to listeners in scene data (e.g. "the pointer left the
// area"). It takes only the events it has listeners for; the others go on to its ancestors.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIEventHandlers.h"

namespace iv {

// Each handler passes its event unchanged to the list of the same kind, and Accepts reports which
// of those lists have listeners. A new event kind therefore needs three things together: the
// interface, a list and a case in Accepts.
class UIEventTrigger : public Component,
                       public IEventFilter,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IDragHandler {
public:
    // Listeners receive the event data by reference; operations added by name run without it.
    UIEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit, onDrag;

    // Counts listeners at the moment of asking, so adding the first one or removing the last
    // changes what this object takes from then on.
    bool Accepts(UIEventKind kind) const override {
        switch (kind) {
            case UIEventKind::PointerDown: return onPointerDown.ListenerCount() > 0;
            case UIEventKind::PointerUp: return onPointerUp.ListenerCount() > 0;
            case UIEventKind::PointerClick: return onPointerClick.ListenerCount() > 0;
            case UIEventKind::PointerEnter: return onPointerEnter.ListenerCount() > 0;
            case UIEventKind::PointerExit: return onPointerExit.ListenerCount() > 0;
            case UIEventKind::Drag: return onDrag.ListenerCount() > 0;
            // Kinds without a list here, such as BeginDrag or Scroll, are declined.
            default: return false;
        }
    }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
};

}  // namespace iv
