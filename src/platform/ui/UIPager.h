// Pages laid side by side under `content` (the scene puts page i at local x = i × pageWidth), one
// of them in view. Every way of moving reaches every page: the mouse wheel over the pager flips
// one page a notch, a swipe (finger or mouse drag) flips when it went far enough and springs back
// when not, the pad's shoulder buttons flip, and a selection that moves onto another page (arrow
// keys, the pad's stick) brings that page into view. A flip that leaves the selection on a page
// out of view hands it to the first widget of the new page, so keys go on where the player looks.
// The first page shown is shown at once; later flips slide.
//
// The pager's own object needs a raycast target (a transparent raw image) so that a swipe may
// start between the widgets; presses on widgets that do not drag also swipe it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Refs.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIEventHandlers.h"

namespace iv {

class UIPager : public Component,
                public IScrollHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    ObjectRef content;            // its children are the pages, in order
    float pageWidth = 960;        // canvas pixels from one page to the next
    float swipeFraction = 0.15f;  // of a page: a shorter swipe springs back
    UIEvent<int> onPageChanged;

    int Page() const { return page; }
    int PageCount() const;
    // Brings a page into view (clamped to the pages there are); slide false jumps.
    void SetPage(int index, bool slide = true);
    void Next() { SetPage(page + 1); }
    void Previous() { SetPage(page - 1); }
    // The page holding a descendant of content, or -1.
    int PageOf(const GameObject& object) const;
    // How far the content is scrolled now, in canvas pixels (page × pageWidth at rest).
    float Offset() const { return offset; }
    bool Sliding() const;

    void LateUpdate() override;
    void OnScroll(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    void Show(int index, bool slide);
    void FollowSelection();
    void HandSelectionTo(int index);
    void Place();

    int page = 0;
    float offset = 0;
    bool dragging = false;
    bool placed = false;  // the first LateUpdate has run: later page changes slide
    ObjectRef lastSelected;
};

}  // namespace iv
