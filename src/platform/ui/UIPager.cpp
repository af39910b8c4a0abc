/*
 * Shows the children of content as pages side by side and slides content sideways to the current
 * one. page is the page aimed for and offset the distance scrolled so far; LateUpdate eases offset
 * towards page * pageWidth and Place writes it to content. Shoulder buttons, the wheel, swipes and
 * a selection that moves to another page all turn pages. SetPage also takes the selection along,
 * while FollowSelection uses Show alone because the selection has already moved.
 */
#include "platform/ui/UIPager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISelectable.h"

namespace iv {

int UIPager::PageCount() const {
    GameObject* c = content.Get();
    return c ? static_cast<int>(c->Children().size()) : 0;
}

// Climbs until it finds a direct child of content; content itself and objects outside it give -1.
int UIPager::PageOf(const GameObject& object) const {
    GameObject* c = content.Get();
    if (!c) return -1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (o->Parent() != c) continue;
        const auto& pages = c->Children();
        return static_cast<int>(std::find(pages.begin(), pages.end(), o) - pages.begin());
    }
    return -1;
}

bool UIPager::Sliding() const { return dragging || std::fabs(offset - static_cast<float>(page) * pageWidth) > 0.01f; }

void UIPager::SetPage(int index, bool slide) {
    const int before = page;
    Show(index, slide);
    if (page != before) HandSelectionTo(page);
}

// Clamps the index, so stepping past either end stays on the last valid page and notifies nobody.
// With no pages the index is 0.
void UIPager::Show(int index, bool slide) {
    const int last = std::max(PageCount() - 1, 0);
    index = std::clamp(index, 0, last);
    const bool changed = index != page;
    page = index;
    if (!slide) {
        offset = static_cast<float>(page) * pageWidth;
        Place();
    }
    if (changed) onPageChanged.Invoke(page);
}

void UIPager::HandSelectionTo(int index) {
    auto* events = EventSystem::Of(engine());
    GameObject* c = content.Get();
    if (!events || !c || index >= static_cast<int>(c->Children().size())) return;
    GameObject* sel = events->currentSelectedGameObject();
    // Only a selection on another page of this pager is moved; one outside it is left alone.
    if (!sel || PageOf(*sel) < 0 || PageOf(*sel) == index) return;
    // The first widget in reading order: top row first, then from the left.
    UISelectable* best = nullptr;
    UIFrame bestFrame;
    for (UISelectable* s : c->Children()[static_cast<size_t>(index)]->GetComponentsInChildren<UISelectable>()) {
        if (!s->enabled() || !s->Interactable() || !s->navigable) continue;
        UIFrame f = RectTransform::FrameOf(s->gameObject());
        // Tops within half a pixel count as one row: with tops 300 and 300.3 the widget further
        // left wins. Any slide in progress shifts the whole page equally and does not affect the
        // choice.
        if (!best || f.Top() > bestFrame.Top() + 0.5f ||
            (std::fabs(f.Top() - bestFrame.Top()) <= 0.5f && f.Left() < bestFrame.Left())) {
            best = s;
            bestFrame = f;
        }
    }
    if (!best) return;
    events->SetSelectedGameObject(&best->gameObject());
    // Recorded here so that FollowSelection does not take this as a move by the player.
    lastSelected = best->gameObject();
}

void UIPager::FollowSelection() {
    auto* events = EventSystem::Of(engine());
    if (!events) return;
    GameObject* sel = events->currentSelectedGameObject();
    // Reacts only to a change of selection. Otherwise a selection left on the old page, because
    // the new one has nothing to select, would pull the pager back every frame.
    if (sel == lastSelected.Get()) return;
    lastSelected = sel;
    if (!sel) return;
    const int at = PageOf(*sel);
    // Before the first placement the page is set without sliding.
    if (at >= 0 && at != page) Show(at, placed);
}

void UIPager::LateUpdate() {
    FollowSelection();
    const InputState& in = engine().input();
    auto* events = EventSystem::Of(engine());
    if (!(events && events->inputCaptured) && GraphicRaycaster::InputReaches(gameObject())) {
        if (in.PadPressed(PadButton::LeftShoulder)) Previous();
        if (in.PadPressed(PadButton::RightShoulder)) Next();
    }
    if (!placed) {
        // The screen opens on its page, not sliding towards it.
        offset = static_cast<float>(page) * pageWidth;
        placed = true;
    } else if (!dragging) {
        const float target = static_cast<float>(page) * pageWidth;
        // Eases out over about a fifth of a second, on real time so a paused game still pages.
        const float k = 1.0f - std::exp(-static_cast<float>(engine().time().unscaledDeltaTime) * 16.0f);
        // At 60 frames a second k is about 0.23, so with 100 pixels left this frame covers about
        // 23.
        offset += (target - offset) * k;
        // Snaps at the end, since each step covers only a fraction of what is left.
        if (std::fabs(target - offset) < 0.5f) offset = target;
    }
    Place();
}

void UIPager::Place() {
    GameObject* c = content.Get();
    if (!c) return;
    Vec3 p = c->LocalPosition();
    // Only the placed position is rounded; offset keeps its fraction so small steps add up.
    c->SetLocalPosition({-std::round(offset), p.y, p.z});
}

void UIPager::OnScroll(const PointerEventData& e) {
    if (e.scrollDelta > 0) Previous();
    if (e.scrollDelta < 0) Next();
}

// While this is set LateUpdate stops easing, so it does not pull against the finger.
void UIPager::OnBeginDrag(const PointerEventData&) { dragging = true; }

void UIPager::OnDrag(const PointerEventData& e) {
    const float slack = pageWidth * 0.3f;  // past the first and last page the content gives a little
    const float last = static_cast<float>(std::max(PageCount() - 1, 0)) * pageWidth;
    // Moving left has a negative delta and raises offset. With three pages of 400 the range is
    // -120 to 920.
    offset = std::clamp(offset - e.delta.x, -slack, last + slack);
    Place();
}

void UIPager::OnEndDrag(const PointerEventData&) {
    dragging = false;
    // A swipe past the threshold goes at least one page, or as many as it nearly covered.
    const float moved = offset - static_cast<float>(page) * pageWidth;
    // A shorter swipe keeps the page, and LateUpdate eases the content back.
    if (std::fabs(moved) <= pageWidth * swipeFraction) return;
    // With pages of 400, a drag of 700 rounds to 2 pages; one of 150 rounds to 0 and is raised to
    // 1.
    const int pages = std::max(1, static_cast<int>(std::lround(std::fabs(moved) / pageWidth)));
    SetPage(moved > 0 ? page + pages : page - pages);
}

}  // namespace iv
