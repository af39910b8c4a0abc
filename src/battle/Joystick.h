// Joystick: the on-screen controls of the battle on the root of their own canvas: the left half
// of the screen holds a stick (type 1 floating, type 3 fixed) or a pad (type 2), the right half
// the fire button. Several fingers work at once; each event is handled by itself.
//
// The pad answers anywhere on it, not just on its four arms: the direction is the one nearest
// the finger's angle from the pad's centre, with a small dead hub, and a finger that went down
// on the pad steers it wherever it slides in the left half. Whatever a finger holds lights up:
// the pressed arm, the stick's knob, the fire button pushed in.
//
// In a battle of two each player has a joystick of their own over their half of the screen; the
// line between its stick or pad and its fire button is then where its own two areas meet, and the
// second player's has the pad on the outer (right) side.
#pragma once

#include <optional>
#include <string>

#include "game/IronvaleOnline.h"
#include "platform/core/Vec.h"
#include "platform/ui/ControlArea.h"
#include "platform/ui/UIEventHandlers.h"

namespace iv {

class UIRawImage;

class Joystick : public IronvaleOnline,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IControlSource {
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
    // The pad's dead hub, as a fraction of its half width, and how far beyond its edge a press
    // still takes it (as a fraction of the half width from the centre).
    float padDeadZone = 0.2f;
    float padReach = 1.25f;
    // Pictures of the held controls: the stick's lit knob and the pushed-in fire button (on the
    // pad, joystickKnob ... joystickKnob4 are the lit arms themselves).
    ComponentRef<UIRawImage> joystickKnobLight;
    ComponentRef<UIRawImage> joystickButtonPressed;
    // Where the stick's (or pad's) side meets fire's, as a fraction of the screen's width, and
    // which side of it the stick is on (scene data: half the screen, stick left, for one player).
    float splitAnchor = 0.5f;
    bool stickOnTheLeft = true;
    // The floating base's vertical limit from its area's height instead of its width (an area
    // narrower than tall, as a player's share of a landscape screen is).
    bool limitsFromHeight = false;
    // Put before the names of its controls in the controls list ("P1" gives "P1PadUp").
    std::string controlPrefix;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Hidden (paused, game over), it lets go of everything: a finger lifted meanwhile sends no
    // release, and the tank would drive on by itself afterwards.
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& ped) override;
    void OnDrag(const PointerEventData& ped) override;
    void OnPointerUp(const PointerEventData& ped) override;
    // Bound to the pointer leaving the left area.
    void LeftAreaDisableTouch() {
        ClearDirections();
        ShowPresses();
    }

    void SetMainCamera();
    void SetupJoystick();
    // The floating base's limits (deltaX, deltaY) from its area, again when the screen turned.
    void UpdateLimits();
    // The pad's four directions (each the part of the pad's answering square nearer its arm),
    // or the stick's area, and the fire area.
    void ListControls(std::vector<ControlArea>& out) const override;

    // The pad's direction for a point p from its centre (y up) on a pad of that half width:
    // the nearest of the four by angle (a tie goes to the vertical one, as the tank prefers),
    // or none inside the dead hub.
    static std::optional<Directions> PadDirection(Vec2 p, float halfWidth, float deadZone);

private:
    static constexpr int kNoFinger = -1000;

    void ClearDirections() { statusUp = statusDown = statusLeft = statusRight = false; }
    // A screen x on the stick's side of the split, or on fire's (exactly on the line: neither).
    bool OnStickSide(float x) const;
    bool OnFireSide(float x) const;
    void DragPad(const PointerEventData& ped, Vec2 p);
    void ShowPresses();
    void DragStick(Vec2 p);
    void FollowThumb();
    bool IsStick() const { return joystickType == 1 || joystickType == 3; }

    int padFinger = kNoFinger;  // the finger steering the pad
    bool stickHeld = false;     // a finger is on the stick
};

}  // namespace iv
