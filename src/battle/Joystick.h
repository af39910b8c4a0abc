// Joystick: the on-screen controls of the battle on the root of their own canvas: the left half
// of the screen holds a stick (type 1 floating, type 3 fixed) or a pad of four buttons (type 2),
// the right half the fire button. Several fingers work at once; each event is handled by itself.
#pragma once

#include "game/IronvaleOnline.h"
#include "platform/core/Vec.h"
#include "platform/ui/UIEventHandlers.h"

namespace iv {

class UIRawImage;

class Joystick : public IronvaleOnline, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    static constexpr int kDefaultType = 2;  // until a profile says otherwise
    static constexpr float kDefaultSize = 1.0f;
    static constexpr int kDefaultAppearance = 100;  // opacity in percent

    bool statusUp = false;
    bool statusDown = false;
    bool statusLeft = false;
    bool statusRight = false;
    bool statusFire = false;
    float sensitivity = 0.1f;  // dead zone of a stick, fraction of its reach
    int deltaX = 0;            // limits of the floating base, left area's local units
    int deltaY = 0;
    Vec2 inputTouchCoordinates;          // stick deflection, at most length 1
    Vec2 localCoordinatesOnTheLeftSide;  // the last press or drag point in its area's local units
    Vec2 startingPoint;                  // centre of the floating base, left area's local units
    ComponentRef<UIRawImage> leftArea;
    ComponentRef<UIRawImage> rightArea;
    ComponentRef<UIRawImage> joystickKnobImage;
    ComponentRef<UIRawImage> joystickBackgroundImage;
    ComponentRef<UIRawImage> joystickButtonImage;
    ObjectRef joystickBackground;
    ObjectRef joystickKnob;  // on the pad: the up button; 2 ... 4 down, left, right
    ObjectRef joystickKnob2;
    ObjectRef joystickKnob3;
    ObjectRef joystickKnob4;
    ObjectRef joystickButton;
    // Which of the three kinds this template is (scene data: a joystick behaves as it is drawn).
    int joystickType = kDefaultType;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(const PointerEventData& ped) override;
    void OnDrag(const PointerEventData& ped) override;
    void OnPointerUp(const PointerEventData& ped) override;
    // Bound to the pointer leaving the left area.
    void LeftAreaDisableTouch() { ClearDirections(); }

    void SetMainCamera();
    void SetupJoystick();

private:
    void ClearDirections() { statusUp = statusDown = statusLeft = statusRight = false; }
    void DragStick(Vec2 p);
    void FollowThumb();
    bool IsStick() const { return joystickType == 1 || joystickType == 3; }
};

}  // namespace iv
