// Turns the frame's pointers (mouse id -1 and touches) into UI events for the topmost raycast
// target, and keys / pad into moves and presses of the selected element.
//
// Pointers: each pointer keeps the object it went down on until it is let go, so its drags and
// its release go there whatever it moves over, and several fingers work independently. Enter
// and exit follow the object under each pointer (a touch is over nothing once lifted).
// A press that turns into a drag of some other object (a list scrolled by a finger that went down
// on one of its buttons) is no click once it has moved dragThreshold pixels: the button is let go.
// The mouse wheel goes to the scroll handler under the mouse, or with no mouse to the selection's.
// Selection: arrow keys, the pad's stick or its d-pad move it to the nearest selectable in that
// direction; Enter or pad A submit it, and so does Space on a canvas that allows it (menus; not
// where Space fires). While a modal canvas (a dialog) is up, only it and the canvases over it
// take pointers and keys. Runs after LateUpdate, before drawing.
// Something drawn over every canvas (a full-screen ad, a banner) may capture the input, so the
// UI under it does not also react to the presses meant for it.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Refs.h"
#include "platform/input/InputState.h"
#include "platform/render/Painter.h"
#include "platform/ui/ControlArea.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIEventHandlers.h"
#include "platform/ui/UIFrame.h"

namespace iv {

class Canvas;
class Engine;
class GameObject;
class UISelectable;

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);

    void LateFrame() override;

    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    // Any object may be selected (a tank, so that keys go back to the game); null clears it.
    void SetSelectedGameObject(GameObject* object);

    // The topmost raycast target under a screen point (and its canvas), or null. A point on no
    // control but within a control's hit area (see minimumTarget) reaches that control, the
    // nearest one when the areas of several hold it, as long as it is drawn over what the point
    // is on.

    GameObject* RaycastTop(Vec2 screen, Canvas** canvas = nullptr) const;
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;
    // The selectable a move from `from` reaches, or null when nothing lies that way.
    UISelectable* FindSelectable(const UISelectable& from, MoveDirection dir) const;
    // The first selectable in reading order (top row first, then left to right).
    UISelectable* FirstSelectable() const;
    // The event data of a pointer being tracked, or null.
    const PointerEventData* Pointer(int pointerId) const;

    // Every control a pointer can press now with the area it answers in: on the canvases that
    // take input, and what the platform draws over them (extraControls).
    std::vector<ControlArea> Controls() const;
    // The screen area in which a pointer reaches the control on `object` (a selectable).
    PixelRect HitArea(const GameObject& object, const UIFrame& frame) const;
    // Controls drawn over the canvases by the platform (a full-screen ad's close button).
    std::vector<std::function<void(std::vector<ControlArea>&)>> extraControls;

    // The least width and height of a control's hit area, in screen pixels: 44 CSS pixels (a
    // finger, about 9 mm) on a phone that shows the screen at 0.72 of its pixels (844 x 390 or
    // 390 x 844). A control's picture may be smaller; its hit area is grown about its centre.
    float minimumTarget = 62;

    // With nothing selected, a move selects FirstSelectable (so every screen is reachable by keys).
    bool selectFirstWhenNone = true;
    float padThreshold = 0.5f;  // stick deflection that counts as a move
    float dragThreshold = 10;   // screen pixels a press may wander and still click

    // While true no pointer or key reaches a widget, and a pointer held when it became true is
    // let go without a click. Whoever covers the screen sets it, for the frames after the one in
    // which the cover was drawn (the player answers what they saw).
    bool inputCaptured = false;
    // Screen areas (pixels, top-left origin) covered the same way: a pointer over one is over no
    // widget, so a press there starts nothing and a release there clicks nothing.
    std::vector<PixelRect> capturedAreas;

    // Told, after the control's own handlers ran, of every press of an interactable control (a
    // click or a submit) and of every move of the selection by keys or pad: the interface's
    // sounds hang on these. Null for none.
    std::function<void(GameObject& control)> onControlPressed;
    std::function<void(GameObject& control)> onSelectionMoved;

    static EventSystem* Of(const Engine& engine);

private:
    struct Track {
        PointerEventData data;
        bool down = false;
        ObjectRef clickTarget;
    };
    void ProcessPointer(const iv::Pointer& p);
    bool InCapturedArea(Vec2 screen) const;
    void Press(Track& t, GameObject* hit, Canvas* canvas);
    void Release(Track& t, GameObject* hit);
    void Hover(Track& t, GameObject* hit);
    void Drag(Track& t);
    void ProcessKeys();
    void ProcessWheel(float amount);
    // The selected object when it may take keys now, or null.
    GameObject* KeyTarget() const;
    bool NavigationDirection(MoveDirection& dir);
    std::vector<UISelectable*> Candidates() const;
    void TellPressed(GameObject* control) const;

    Engine& world;
    // Kept for their memory: a frame with pointers or a selection allocates nothing.
    mutable std::vector<Canvas*> canvasScratch;
    std::vector<iv::Pointer> pointerScratch;
    std::map<int, Track> tracks;
    ObjectRef selected;
    bool padWasDeflected = false;
};

}  // namespace iv
