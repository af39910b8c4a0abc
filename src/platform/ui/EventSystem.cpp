// Pointer routing, hover tracking and keyboard / pad navigation.
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UISelectable.h"

namespace iv {

namespace {

// Gathers the active, enabled components that implement the interface, leaving out those whose
// event filter refuses this kind of event.
template <class I>
std::vector<I*> HandlersOn(GameObject& o, UIEventKind kind) {
    std::vector<I*> out;
    for (auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<I*>(c.get());
        if (!handler) continue;
        if (auto* filter = dynamic_cast<IEventFilter*>(c.get()); filter && !filter->Accepts(kind)) continue;
        out.push_back(handler);
    }
    return out;
}

// Every component of the object that takes the event, whether the object is shown or not.
template <class I, class Call>
void TellEvenHidden(GameObject& o, Call call) {
    // Gathered before any call, since a handler may add components to the object while it runs.
    // Event filters are not asked here.
    std::vector<I*> handlers;
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<I*>(c.get())) handlers.push_back(h);
    for (I* h : handlers) call(*h);
}

// The object itself or its nearest ancestor with a component taking the event.
template <class I>
GameObject* FindHandler(GameObject* start, UIEventKind kind) {
    // A null start gives null, so callers can pass the result of a raycast that hit nothing.
    for (GameObject* o = start; o; o = o->Parent())
        if (!HandlersOn<I>(*o, kind).empty()) return o;
    return nullptr;
}

// Calls every component of the target that takes the event; handlers are gathered first, so a
// handler adding components does not disturb the call.
template <class I, class Call>
void Execute(GameObject* target, UIEventKind kind, Call call) {
    // The target may have been hidden since it was chosen, by an earlier handler for instance. The
    // handlers are looked up again for each event, so filters answer for the present moment.
    if (!target || !target->activeInHierarchy()) return;
    for (I* h : HandlersOn<I>(*target, kind)) call(*h);
}

// Whether the outermost canvas over the object lets Space press its widgets.
bool SpaceSubmits(GameObject* o) {
    // Overwritten on the way up, so the canvas left at the end is the outermost. With no object or
    // no canvas the answer is no.
    Canvas* root = nullptr;
    for (; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root && root->submitOnSpace;
}

// Nearest first, starting with the object itself; null gives an empty list. Hover relies on this
// order.
std::vector<GameObject*> Ancestry(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->Parent()) out.push_back(o);
    return out;
}

// The last raycast target under the point in drawing order (the topmost), walking in place:
// a hit test changes no widget. `order` counts the objects walked; topOrder is the top's.
void TopHit(GameObject& o, const UIFrame& frame, Vec2 point, GameObject*& top, int& order, int& topOrder) {
    // Counted before the test, so the first object is number 1 and a topOrder of 0 means that
    // nothing was hit.
    ++order;
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<UIGraphic*>(c.get());
            g && g->enabled() && g->raycastTarget && g->Hit(frame, point)) {
            // Later hits overwrite earlier ones, and what is walked later is drawn on top.
            top = &o;
            topOrder = order;
            break;
        }
    for (GameObject* child : o.Children())
        if (child->activeSelf()) TopHit(*child, RectTransform::ChildFrame(frame, *child), point, top, order, topOrder);
}

// A control: an interactable selectable on an object with a graphic that catches pointers.
const UISelectable* ControlOn(const GameObject& o) {
    // The graphic must sit on the same object as the selectable; one on a child does not count
    // here.
    const auto* s = o.GetComponent<UISelectable>();
    if (!s || !s->IsActiveAndEnabled() || !s->Interactable()) return nullptr;
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->enabled() && g->raycastTarget) return s;
    return nullptr;
}

// The object itself counts too, so a label inside a button is under a control. Null is under none.
bool UnderControl(const GameObject* o) {
    for (; o; o = o->Parent())
        if (ControlOn(*o)) return true;
    return false;
}

const IControlSource* ControlSourceOn(const GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* source = dynamic_cast<const IControlSource*>(c.get()); source && c->IsActiveAndEnabled())
            return source;
    return nullptr;
}

float DistanceSquared(const PixelRect& r, Vec2 p) {
    // Zero inside the rectangle, otherwise the distance to the nearer edge. For x = 10 and w = 20,
    // a point at 5 or at 35 is 5 away.
    const float dx = p.x < r.x ? r.x - p.x : p.x >= r.x + r.w ? p.x - (r.x + r.w) : 0;
    const float dy = p.y < r.y ? r.y - p.y : p.y >= r.y + r.h ? p.y - (r.y + r.h) : 0;
    return dx * dx + dy * dy;
}

// The right and bottom edges are left out, so two areas side by side never both hold a point on
// their common edge.
bool Holds(const PixelRect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

Vec2 DirectionVector(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left: return {-1, 0};
        case MoveDirection::Right: return {1, 0};
        // Up is positive because navigation compares canvas frames, whose y grows upwards, unlike
        // screen pixels.
        case MoveDirection::Up: return {0, 1};
        case MoveDirection::Down: return {0, -1};
    }
    return {};
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : world(engine) {}

EventSystem* EventSystem::Of(const Engine& engine) { return engine.GetSystem<EventSystem>(); }

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = tracks.find(pointerId);
    return it == tracks.end() ? nullptr : &it->second.data;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<GameObject*> hits;
    const Vec2 point = UIFrame::ScreenToCanvas(screen);
    for (Canvas* canvas : Canvas::InputCanvases(world))
        canvas->Visit([&](GameObject& o, const UIFrame& frame) {
            for (auto& c : o.Components())
                if (auto* g = dynamic_cast<UIGraphic*>(c.get());
                    g && g->enabled() && g->raycastTarget && g->Hit(frame, point)) {
                    // One matching graphic is enough; stopping here keeps an object with several
                    // graphics from being listed twice.
                    hits.push_back(&o);
                    break;
                }
        });
    std::reverse(hits.begin(), hits.end());  // drawn last is on top
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen, Canvas** canvasOut) const {
    const Vec2 point = UIFrame::ScreenToCanvas(screen);
    GameObject* top = nullptr;
    int order = 0, topOrder = 0;
    // Both passes below walk this same list, which keeps their object counts in step.
    Canvas::InputCanvases(world, canvasScratch);
    for (Canvas* canvas : canvasScratch) {
        GameObject& root = canvas->gameObject();
        // The order count runs on from one canvas to the next, so anything in a higher canvas has
        // a higher number than everything below it.
        if (root.activeInHierarchy()) TopHit(root, RectTransform::FrameOf(root), point, top, order, topOrder);
    }
    // Near a control but on none: the nearest control whose hit area holds the point, of those
    // drawn over what the point is on.
    if (!UnderControl(top)) {
        // One capture, so the visitor needs no memory of its own (a finger on the pad asks this
        // every frame).
        struct Search {
            // Repeats the count TopHit made, over the same active objects in the same order. If
            // the point is on a panel that was fifth, the first five objects are passed over, so a
            // button third in order, underneath the panel, cannot take the press.
            const EventSystem& events;
            Vec2 screen;
            int topOrder;
            int walked = 0;
            GameObject* nearest = nullptr;
            float best = 0;
        } search{*this, screen, topOrder};
        for (Canvas* canvas : canvasScratch) {
            if (!canvas->gameObject().activeInHierarchy()) continue;
            canvas->Visit([&search](GameObject& o, const UIFrame& frame) {
                // The count must go up before any early return, or it would drift from TopHit's
                // numbering.
                if (++search.walked <= search.topOrder || !ControlOn(o)) return;
                if (!Holds(search.events.HitArea(o, frame), search.screen)) return;
                // Measured to the drawn rectangle, not the enlarged hit area, so where two
                // enlarged areas overlap the widget that looks closer wins. On a tie, the one
                // drawn later does.
                const float d = DistanceSquared(frame.ScreenRect(), search.screen);
                if (!search.nearest || d <= search.best) {
                    search.nearest = &o;
                    search.best = d;
                }
            });
        }
        if (search.nearest) top = search.nearest;
    }
    if (canvasOut) {
        *canvasOut = nullptr;
        for (GameObject* o = top; o; o = o->Parent())
            if (auto* c = o->GetComponent<Canvas>()) *canvasOut = c;  // the outermost one
    }
    return top;
}

// Works in canvas units with y upwards, then turns the result into screen pixels with y downwards.
PixelRect EventSystem::HitArea(const GameObject& object, const UIFrame& frame) const {
    float left = frame.Left(), right = frame.Right(), bottom = frame.Bottom(), top = frame.Top();
    if (const auto* s = object.GetComponent<UISelectable>(); s && s->customHitArea) {
        // The custom bounds are in the widget's local units, so they are scaled and then placed
        // relative to the frame's origin.
        left = frame.origin.x + frame.scale.x * s->hitMin.x;
        right = frame.origin.x + frame.scale.x * s->hitMax.x;
        bottom = frame.origin.y + frame.scale.y * s->hitMin.y;
        top = frame.origin.y + frame.scale.y * s->hitMax.y;
    }
    if (right - left < minimumTarget) {
        // Grown equally on both sides to keep the centre in place: a width of 30 with a minimum of
        // 44 gains 7 on each side.
        const float grow = (minimumTarget - (right - left)) * 0.5f;
        left -= grow;
        right += grow;
    }
    if (top - bottom < minimumTarget) {
        const float grow = (minimumTarget - (top - bottom)) * 0.5f;
        bottom -= grow;
        top += grow;
    }
    // Rounded outwards, so a pixel that is only partly covered still belongs to the area.
    const int x0 = static_cast<int>(std::floor(left)), x1 = static_cast<int>(std::ceil(right));
    // The canvas top becomes the smaller screen y. On a screen 1080 high, a top of 1000.5 gives
    // 79.5, rounded down to 79.
    const int y0 = static_cast<int>(std::floor(Screen::Height() - top));
    const int y1 = static_cast<int>(std::ceil(Screen::Height() - bottom));
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<ControlArea> EventSystem::Controls() const {
    std::vector<ControlArea> out;
    if (!inputCaptured) {
        for (Canvas* canvas : Canvas::InputCanvases(world)) {
            if (!canvas->gameObject().activeInHierarchy()) continue;
            // The widgets under a control source are its own business.
            std::vector<const GameObject*> sources;
            canvas->Visit([&](GameObject& o, const UIFrame& frame) {
                // The visit reaches parents before children, so a source above this object is
                // already in the list by now.
                for (const GameObject* p = o.Parent(); p; p = p->Parent())
                    if (std::find(sources.begin(), sources.end(), p) != sources.end()) return;
                if (const IControlSource* source = ControlSourceOn(o)) {
                    sources.push_back(&o);
                    source->ListControls(out);
                    return;
                }
                if (!ControlOn(o)) return;
                const PixelRect area = HitArea(o, frame);
                // Only the centre is tested, so a control partly covered by a captured area is
                // still listed while its middle is free.
                if (!InCapturedArea({area.x + area.w * 0.5f, area.y + area.h * 0.5f})) out.push_back({o.name, area});
            });
        }
    }
    // Asked even while input is captured, when the widgets of the canvases are left out.
    for (const auto& extra : extraControls) extra(out);
    return out;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected.Get();
    if (old == object) return;
    // Stored before the handlers are told, so one that asks for the selection already sees the new
    // object.
    selected = object;
    // A hidden widget is told too: shown again later it must look as it is, selected or not,
    // never selected while another one has the keys.
    if (old) TellEvenHidden<IDeselectHandler>(*old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object) TellEvenHidden<ISelectHandler>(*object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::LateFrame() {
    // A copy, so the loops below do not depend on the input state staying unchanged while handlers
    // run.
    pointerScratch = world.input().pointers;
    const std::vector<iv::Pointer>& pointers = pointerScratch;
    for (auto& p : pointers) ProcessPointer(p);
    // A pointer that vanished while held (a backend dropping a touch) is let go where it was.
    for (auto it = tracks.begin(); it != tracks.end();) {
        const bool present = std::any_of(pointers.begin(), pointers.end(), [&](auto& p) { return p.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // Release comes before the hover is cleared and the track erased, because its handlers
        // still read the track's data.
        if (it->second.down) Release(it->second, RaycastTop(it->second.data.position));
        Hover(it->second, nullptr);
        it = tracks.erase(it);
    }
    if (!inputCaptured) {
        if (world.input().wheel != 0) ProcessWheel(world.input().wheel);
        // Keys come after pointers, so a widget selected by a press in this frame already receives
        // this frame's keys.
        ProcessKeys();
    }
}

void EventSystem::ProcessWheel(float amount) {
    GameObject* start = nullptr;
    const iv::Pointer* mouse = world.input().FindPointer(iv::Pointer::kMouseId);
    if (mouse) {
        const Vec2 at{mouse->x, mouse->y};
        // Over a captured area start stays null and nothing scrolls; the selection is used only
        // when there is no mouse at all.
        if (!InCapturedArea(at)) start = RaycastTop(at);
    } else {
        start = KeyTarget();
    }
    GameObject* target = FindHandler<IScrollHandler>(start, UIEventKind::Scroll);
    if (!target) return;
    PointerEventData d;
    d.pointerId = iv::Pointer::kMouseId;
    if (mouse) d.position = {mouse->x, mouse->y};
    d.pointerCurrentRaycast = start;
    d.scrollDelta = amount;
    Execute<IScrollHandler>(target, UIEventKind::Scroll, [&](IScrollHandler& h) { h.OnScroll(d); });
}

bool EventSystem::InCapturedArea(Vec2 screen) const {
    return std::any_of(capturedAreas.begin(), capturedAreas.end(), [&](const PixelRect& r) {
        return screen.x >= r.x && screen.x < r.x + r.w && screen.y >= r.y && screen.y < r.y + r.h;
    });
}

void EventSystem::ProcessPointer(const iv::Pointer& p) {
    // Has to be asked before the next line, because indexing the map creates the track.
    const bool isNew = !tracks.count(p.id);
    Track& t = tracks[p.id];
    const Vec2 position{p.x, p.y};
    if (isNew) {
        t.data.pointerId = p.id;
        // Starting from the current position makes the first delta zero rather than a jump from
        // the origin.
        t.data.position = position;
    }
    t.data.delta = position - t.data.position;
    t.data.moved = isNew || t.data.delta.x != 0 || t.data.delta.y != 0;
    t.data.position = position;
    Canvas* canvas = nullptr;
    GameObject* hit = inputCaptured || InCapturedArea(position) ? nullptr : RaycastTop(position, &canvas);
    t.data.pointerCurrentRaycast = hit;
    t.data.enterEventCamera = canvas ? canvas->worldCamera : ComponentRef<Camera>();
    if (inputCaptured) {
        // A drag under the cover would keep steering the game: let it go where it is.
        if (t.down) Release(t, nullptr);
        // Leaving everything sends the exit events, so no widget stays highlighted under the
        // cover.
        Hover(t, nullptr);
        return;
    }

    const bool isMouse = p.id == iv::Pointer::kMouseId;
    // A finger that is not touching hovers over nothing, while the mouse hovers with no button
    // held.
    if (isMouse || p.down || p.pressed) Hover(t, hit);
    // A press and a move are never handled in the same frame. A press that is already up again
    // falls through to the release below, so a tap shorter than a frame still clicks.
    if (p.pressed && !t.down) {
        Press(t, hit, canvas);
    } else if (t.down && p.down && (t.data.delta.x != 0 || t.data.delta.y != 0)) {
        Drag(t);
    }
    if (t.down && !p.down) Release(t, hit);
    // After the release, so the widget gets its pointer-up and click before the exit.
    if (!isMouse && !p.down) Hover(t, nullptr);
}

void EventSystem::Press(Track& t, GameObject* hit, Canvas* canvas) {
    PointerEventData& d = t.data;
    t.down = true;
    d.pressPosition = d.position;
    d.delta = {};
    d.pressEventCamera = canvas ? canvas->worldCamera : ComponentRef<Camera>();
    GameObject* press = FindHandler<IPointerDownHandler>(hit, UIEventKind::PointerDown);
    GameObject* click = FindHandler<IPointerClickHandler>(hit, UIEventKind::PointerClick);
    // With no pointer-down handler on the way up, the click target stands in, so it still gets the
    // pointer-up on release.
    d.pointerPress = press ? press : click;
    // Found separately from the click target: a press on a button inside a scrolling list clicks
    // the button but drags the list.
    d.pointerDrag = FindHandler<IDragHandler>(hit, UIEventKind::Drag);
    d.dragging = false;
    t.clickTarget = click;
    // The nearest usable selectable takes the selection, before the pointer-down is sent. A press
    // on none of them leaves the selection as it was.
    for (GameObject* o = hit; o; o = o->Parent())
        if (auto* s = o->GetComponent<UISelectable>(); s && s->IsActiveAndEnabled() && s->Interactable()) {
            SetSelectedGameObject(o);
            break;
        }
    Execute<IPointerDownHandler>(d.pointerPress.Get(), UIEventKind::PointerDown,
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::Drag(Track& t) {
    PointerEventData& d = t.data;
    GameObject* target = d.pointerDrag.Get();
    if (!target) return;
    GameObject* click = t.clickTarget.Get();
    const Vec2 moved = d.position - d.pressPosition;
    // Compared as squares, which saves a root: with a threshold of 10, a move of (6, 8) gives 100
    // and keeps the click, (7, 8) gives 113 and drops it. A widget that is both click and drag
    // target keeps its click at any distance.
    if (click && click != target && moved.x * moved.x + moved.y * moved.y > dragThreshold * dragThreshold) {
        // The finger is moving the list, not pressing the button it went down on.
        if (GameObject* press = d.pointerPress.Get(); press && press != target)
            Execute<IPointerUpHandler>(press, UIEventKind::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // With both cleared, Release sends the button neither a second pointer-up nor a click.
        t.clickTarget = nullptr;
        d.pointerPress = nullptr;
    }
    // Dragging starts with the first movement; the threshold above only decides when the click is
    // lost.
    if (!d.dragging) {
        d.dragging = true;
        Execute<IBeginDragHandler>(target, UIEventKind::BeginDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    Execute<IDragHandler>(target, UIEventKind::Drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Track& t, GameObject* hit) {
    PointerEventData& d = t.data;
    Execute<IPointerUpHandler>(d.pointerPress.Get(), UIEventKind::PointerUp,
                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* click = t.clickTarget.Get();
    // A click needs the release to lead to the same handler as the press. Going down on a button's
    // icon and up on its label still counts; sliding off the button does not.
    if (click && FindHandler<IPointerClickHandler>(hit, UIEventKind::PointerClick) == click) {
        Execute<IPointerClickHandler>(click, UIEventKind::PointerClick,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        TellPressed(click);
    }
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), UIEventKind::EndDrag,
                                 [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only after the calls above, so handlers still see what was pressed and whether it
    // was a drag.
    t.down = false;
    t.clickTarget = nullptr;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

void EventSystem::Hover(Track& t, GameObject* hit) {
    PointerEventData& d = t.data;
    GameObject* old = d.pointerEnter.Get();
    if (old == hit) return;
    std::vector<GameObject*> oldChain = Ancestry(old), newChain = Ancestry(hit);
    auto shared = [](const std::vector<GameObject*>& chain, GameObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Set before the events go out, so the handlers see the new target.
    d.pointerEnter = hit;
    // Objects both under the old and the new target stay entered.
    for (GameObject* o : oldChain) {
        // Once one ancestor is shared, so are all those above it. Moving from an icon in button A
        // to button B in the same panel, the icon and A are left, B is entered and the panel hears
        // nothing.
        if (shared(newChain, o)) break;
        Execute<IPointerExitHandler>(o, UIEventKind::PointerExit, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    for (GameObject* o : newChain) {
        if (shared(oldChain, o)) break;
        Execute<IPointerEnterHandler>(o, UIEventKind::PointerEnter,
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

// Visit already skips inactive objects, so the component's own switch is enough here. Both
// FindSelectable and FirstSelectable choose from this list.
std::vector<UISelectable*> EventSystem::Candidates() const {
    std::vector<UISelectable*> out;
    for (Canvas* canvas : Canvas::InputCanvases(world))
        canvas->Visit([&](GameObject& o, const UIFrame&) {
            for (auto& c : o.Components())
                if (auto* s = dynamic_cast<UISelectable*>(c.get());
                    s && s->enabled() && s->Interactable() && s->navigable)
                    out.push_back(s);
        });
    return out;
}

UISelectable* EventSystem::FindSelectable(const UISelectable& from, MoveDirection dir) const {
    const UIFrame f = RectTransform::FrameOf(from.gameObject());
    const Vec2 v = DirectionVector(dir);
    // Gaps are measured from the edge facing the move, offsets to the side between the middles.
    Vec2 origin = f.CanvasCenter();
    // Moving right starts from the right edge at middle height; the axis across the move keeps its
    // centre value.
    if (v.x != 0) origin.x = v.x > 0 ? f.Right() : f.Left();
    if (v.y != 0) origin.y = v.y > 0 ? f.Top() : f.Bottom();
    const Vec2 middle = f.CanvasCenter();
    UISelectable* best = nullptr;
    float bestCost = 0;
    bool bestInBeam = false;
    for (UISelectable* s : Candidates()) {
        if (s == &from) continue;
        const UIFrame target = RectTransform::FrameOf(s->gameObject());
        const Vec2 centre = target.CanvasCenter();
        // Ahead: it starts beyond this one's back edge (or beyond its front edge) and reaches
        // beyond its front edge.
        const bool ahead =
            v.x > 0   ? (f.Left() < target.Left() || f.Right() <= target.Left()) && f.Right() < target.Right()
            : v.x < 0 ? (f.Right() > target.Right() || f.Left() >= target.Right()) && f.Left() > target.Left()
            : v.y > 0 ? (f.Bottom() < target.Bottom() || f.Top() <= target.Bottom()) && f.Top() < target.Top()
                      : (f.Top() > target.Top() || f.Bottom() >= target.Top()) && f.Bottom() > target.Bottom();
        if (!ahead) continue;
        // The gap to the target's near edge counts far more than how far it lies to the side, so
        // the next row (or column) wins over one further on that lines up better, and a wide
        // widget is as near as its nearest edge.
        const float gap = v.x > 0   ? target.Left() - origin.x
                          : v.x < 0 ? origin.x - target.Right()
                          : v.y > 0 ? target.Bottom() - origin.y
                                    : origin.y - target.Top();
        // A target that overlaps the starting edge would have a negative gap, which squaring would
        // turn into a penalty; it counts as touching instead.
        const float major = std::max(0.0f, gap);
        const float minor = v.x != 0 ? std::fabs(centre.y - middle.y) : std::fabs(centre.x - middle.x);
        // A gap of 10 with an offset of 100 costs 1300 + 10000 = 11300; a gap of 40 dead ahead
        // costs 20800, so the nearer one wins if both are in the beam or both out of it.
        const float cost = 13 * major * major + minor * minor;
        // One that lies across the move's path (overlaps it sideways) beats any that does not.
        const bool inBeam = v.x != 0 ? target.Bottom() < f.Top() && target.Top() > f.Bottom()
                                     : target.Left() < f.Right() && target.Right() > f.Left();
        // On equal cost the earlier candidate stays, so the choice follows drawing order.
        if (!best || (inBeam && !bestInBeam) || (inBeam == bestInBeam && cost < bestCost)) {
            bestCost = cost;
            bestInBeam = inBeam;
            best = s;
        }
    }
    return best;
}

UISelectable* EventSystem::FirstSelectable() const {
    UISelectable* best = nullptr;
    Vec2 bestAt{};
    for (UISelectable* s : Candidates()) {
        UIFrame f = RectTransform::FrameOf(s->gameObject());
        Vec2 at{f.Left(), f.Top()};
        // Picks the topmost, then the leftmost. Tops within half a unit count as one row: at 500.0
        // and 500.3 the one further left is chosen.
        if (!best || at.y > bestAt.y + 0.5f || (std::fabs(at.y - bestAt.y) <= 0.5f && at.x < bestAt.x)) {
            best = s;
            bestAt = at;
        }
    }
    return best;
}

// Arrow keys come before the d-pad and the d-pad before the stick, and one call gives at most one
// direction. Without any, dir is left untouched.
bool EventSystem::NavigationDirection(MoveDirection& dir) {
    const InputState& in = world.input();
    const std::pair<Key, MoveDirection> keys[] = {{Key::Up, MoveDirection::Up},
                                                  {Key::Down, MoveDirection::Down},
                                                  {Key::Left, MoveDirection::Left},
                                                  {Key::Right, MoveDirection::Right}};
    const std::pair<PadButton, MoveDirection> dpad[] = {{PadButton::DpadUp, MoveDirection::Up},
                                                        {PadButton::DpadDown, MoveDirection::Down},
                                                        {PadButton::DpadLeft, MoveDirection::Left},
                                                        {PadButton::DpadRight, MoveDirection::Right}};
    bool any = false;
    for (auto& [key, d] : keys)
        if (in.Pressed(key)) {
            dir = d;
            any = true;
            break;
        }
    for (auto& [button, d] : dpad)
        if (!any && in.PadPressed(button)) {
            dir = d;
            any = true;
        }
    // The stick counts once each time it leaves the middle.
    const bool deflected = std::fabs(in.padX) > padThreshold || std::fabs(in.padY) > padThreshold;
    if (!any && deflected && !padWasDeflected) {
        // The stronger axis decides; an exact diagonal counts as vertical.
        if (std::fabs(in.padX) > std::fabs(in.padY))
            dir = in.padX > 0 ? MoveDirection::Right : MoveDirection::Left;
        else
            dir = in.padY > 0 ? MoveDirection::Up : MoveDirection::Down;
        any = true;
    }
    // Updated even when a key gave the direction, so a stick pushed in the same frame does not
    // cause a second move in the next one.
    padWasDeflected = deflected;
    return any;
}

GameObject* EventSystem::KeyTarget() const {
    GameObject* sel = selected.Get();
    // The selection itself is not cleared, so the widget has the keys again once it is shown.
    if (!sel || !sel->activeInHierarchy()) return nullptr;  // a hidden widget cannot keep the keys
    // Under a dialog a widget keeps its selection but not the keys: the dialog has them.
    if (sel && !GraphicRaycaster::InputReaches(*sel)) return nullptr;
    return sel;
}

void EventSystem::ProcessKeys() {
    const InputState& in = world.input();
    GameObject* sel = KeyTarget();

    bool typing = false;  // a space typed into a field is not a press as well
    if (sel)
        if (auto* field = sel->GetComponent<UIInputField>();
            field && field->IsFocused() && field->IsActiveAndEnabled()) {
            field->Type(in.text, in.Pressed(Key::Backspace) ? 1 : 0);
            typing = true;
        }

    MoveDirection dir{};
    if (NavigationDirection(dir)) {
        UISelectable* current = sel ? sel->GetComponent<UISelectable>() : nullptr;
        if (current) {
            // A true result means that the widget used the move itself, so the selection stays
            // where it is.
            if (!current->OnMove(dir))
                if (UISelectable* next = FindSelectable(*current, dir)) {
                    SetSelectedGameObject(&next->gameObject());
                    // Told only about moves made by keys or pad; a selection made by a pointer
                    // press does not come through here.
                    if (onSelectionMoved) onSelectionMoved(next->gameObject());
                }
        } else if (!sel && selectFirstWhenNone) {
            // Reached only when nothing holds the keys; the first move then just picks a starting
            // widget and goes no further.
            if (UISelectable* first = FirstSelectable()) {
                SetSelectedGameObject(&first->gameObject());
                if (onSelectionMoved) onSelectionMoved(first->gameObject());
            }
        }
    }
    // Asked again because the move may have changed the selection, or a handler may have hidden
    // the widget. A submit in the same frame goes to the new one.
    sel = KeyTarget();
    const bool space = in.Pressed(Key::Space) && !typing && SpaceSubmits(sel);
    if (sel && (in.Pressed(Key::Enter) || in.padAPressed || space)) {
        Execute<ISubmitHandler>(sel, UIEventKind::Submit, [](ISubmitHandler& h) { h.OnSubmit(); });
        TellPressed(sel);
    }
}

void EventSystem::TellPressed(GameObject* control) const {
    // An object without a selectable passes the next check and is reported like any other control.
    if (!onControlPressed || !control) return;
    // A control that cannot be pressed (a locked level) was not pressed.
    if (auto* s = control->GetComponent<UISelectable>(); s && !s->Interactable()) return;
    onControlPressed(*control);
}

}  // namespace iv
