/*
 * Turns touches into four direction flags and a fire flag, which InputManager reads every frame. A
 * press in the left area goes through OnDrag to DragPad for type 2 or to DragStick for the others;
 * a press in the right area sets fire. Type 1 also shows its base under the thumb and lets it
 * trail along. Lifting the finger or disabling the object clears the flags, and ShowPresses brings
 * the lit pictures in line with them. Sizes, opacity and travel limits are settled once in Start.
 */
#include "battle/Joystick.h"

#include <cmath>

#include "game/UserProfileModule.h"
#include "game/Vibration.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRawImage.h"

namespace iv {

namespace {

// The split line in whole pixels of the screen's width (half the screen: the line between the
// stick's half and fire's for one player).
float SplitLine(float anchor) { return std::floor(static_cast<float>(Screen::Width()) * anchor); }

// A missing object or transform gives a zero size, which DragStick and PadDirection take as no
// control.
Vec2 SizeOf(const GameObject* o) {
    const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->RectSize() : Vec2{};
}

// Multiplies the present size, so a repeated call adds up: 1.5 applied twice gives 2.25.
// SetupJoystick must therefore run once per joystick.
void Scale(const ObjectRef& o, float s) {
    if (!o) return;
    if (auto* rt = o->GetComponent<RectTransform>()) rt->size = rt->size * s;
}

void SetAlpha(UIRawImage* image, float a) {
    if (image) image->color.a = a;
}

void Show(UIRawImage* image, bool shown) {
    if (image) image->SetEnabled(shown);
}

void MoveTo(const ObjectRef& o, Vec2 p) {
    if (o) o->SetLocalPosition({p.x, p.y, 0});
}

// False without an area, so callers need no null check of their own.
bool LocalIn(const UIRawImage* area, Vec2 screen, Vec2& local) {
    return area && ScreenToLocal(area->gameObject(), screen, local);
}
}  // namespace

// The split line belongs to neither side: on a screen 1920 wide split at 0.5, x = 960 fails both
// tests.
bool Joystick::OnStickSide(float x) const {
    const float line = SplitLine(splitAnchor);
    return stickOnTheLeft ? x < line : x > line;
}

bool Joystick::OnFireSide(float x) const {
    const float line = SplitLine(splitAnchor);
    return stickOnTheLeft ? x > line : x < line;
}

void Joystick::Awake() {
    IronvaleOnline::Awake();
    Bind("LeftAreaDisableTouch", [this] { LeftAreaDisableTouch(); });
}

void Joystick::Start() {
    SetMainCamera();
    SetupJoystick();
}

void Joystick::SetMainCamera() {
    // A player's joystick of a battle of two sits under the canvas of both.
    Canvas* canvas = comCanvas ? comCanvas.Get() : gameObject().GetComponentInParent<Canvas>();
    if (canvas) canvas->worldCamera = comMainCamera;
}

void Joystick::SetupJoystick() {
    const float s = sUserProfile ? sUserProfile->settingJoystickSize : kDefaultSize;
    // The setting is a percentage: 40 gives an opacity of 0.4.
    const float a =
        static_cast<float>(sUserProfile ? sUserProfile->settingJoystickAppearance : kDefaultAppearance) / 100.0f;
    Scale(joystickBackground, s);
    Scale(joystickKnob, s);
    Scale(joystickButton, s);
    if (IsStick()) {
        // The share of the base's half size that the thumb must pass before DragStick reports a
        // direction.
        sensitivity = joystickType == 1 ? 0.1f : 0.2f;
        SetAlpha(joystickKnobImage.Get(), a);
    } else {
        Scale(joystickKnob2, s);
        Scale(joystickKnob3, s);
        Scale(joystickKnob4, s);
        // The pad's buttons are all of its picture, so they take the opacity too ("HIDE" hides).
        for (const ObjectRef* knob : {&joystickKnob, &joystickKnob2, &joystickKnob3, &joystickKnob4})
            if (*knob) SetAlpha((*knob)->GetComponent<UIRawImage>(), a);
        // The pad's buttons spread out with the size.
        for (const ObjectRef* vertical : {&joystickKnob, &joystickKnob2})
            if (*vertical) {
                // Up and down arms move along y only, left and right arms along x only: at size
                // 1.5 an arm 60 above the centre goes to 90.
                Vec3 p = (*vertical)->LocalPosition();
                (*vertical)->SetLocalPosition({p.x, p.y * s, 0});
            }
        for (const ObjectRef* horizontal : {&joystickKnob3, &joystickKnob4})
            if (*horizontal) {
                Vec3 p = (*horizontal)->LocalPosition();
                (*horizontal)->SetLocalPosition({p.x * s, p.y, 0});
            }
    }
    SetAlpha(joystickBackgroundImage.Get(), a);
    SetAlpha(joystickButtonImage.Get(), a);
    // The lit pictures show the press as faintly as the controls show themselves.
    SetAlpha(joystickKnobLight.Get(), a);
    SetAlpha(joystickButtonPressed.Get(), a);
    if (!IsStick())
        for (const ObjectRef* arm : {&joystickKnob, &joystickKnob2, &joystickKnob3, &joystickKnob4})
            if (*arm) SetAlpha((*arm)->GetComponent<UIRawImage>(), a);
    ShowPresses();
    // Must follow the scaling, since the limits are worked out from the base's scaled size.
    UpdateLimits();
}

void Joystick::UpdateLimits() {
    // Both limits come from the area's width.
    const Vec2 area = leftArea ? SizeOf(&leftArea->gameObject()) : Vec2{};
    const Vec2 base = joystickBackgroundImage ? SizeOf(&joystickBackgroundImage->gameObject()) : Vec2{};
    // How far the floating base may go from the area's centre: an area 900 wide and a base 300
    // wide give 450 - 200 = 250.
    deltaX = static_cast<int>(area.x * 0.5f - base.x / 1.5f);
    // With limitsFromHeight the area's height counts here instead: for an area of 900 x 600 and a
    // base 300 high the limit is 150, otherwise 300.
    deltaY = static_cast<int>((limitsFromHeight ? area.y : area.x) * 0.5f - base.y * 0.5f);
}

// Gives the touch zones in screen pixels. A stick is one zone, a pad four, and fire follows
// whenever there is a right area.
void Joystick::ListControls(std::vector<ControlArea>& out) const {
    if (IsStick()) {
        if (leftArea)
            out.push_back({controlPrefix + "Stick", RectTransform::FrameOf(leftArea->gameObject()).ScreenRect()});
    } else if (joystickBackground) {
        const UIFrame f = RectTransform::FrameOf(*joystickBackground);
        const Vec2 c = UIFrame::CanvasToScreen(f.CanvasCenter());
        const float half = (f.Right() - f.Left()) * 0.5f * padReach;
        auto box = [](float x0, float y0, float x1, float y1) {
            // Edges are rounded, not widths, so zones that share an edge still meet without a gap:
            // 10.4 to 20.6 becomes left 10, width 11.
            const int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
            return PixelRect{l, t, static_cast<int>(std::lround(x1)) - l, static_cast<int>(std::lround(y1)) - t};
        };
        // Screen y grows downwards here, while PadDirection takes positive y as up. The zones are
        // halves of the square and overlap in its quarters, where PadDirection settles the
        // direction by the longer axis.
        out.push_back({controlPrefix + "PadUp", box(c.x - half, c.y - half, c.x + half, c.y)});
        out.push_back({controlPrefix + "PadDown", box(c.x - half, c.y, c.x + half, c.y + half)});
        out.push_back({controlPrefix + "PadLeft", box(c.x - half, c.y - half, c.x, c.y + half)});
        out.push_back({controlPrefix + "PadRight", box(c.x, c.y - half, c.x + half, c.y + half)});
    }
    if (rightArea)
        out.push_back({controlPrefix + "Fire", RectTransform::FrameOf(rightArea->gameObject()).ScreenRect()});
}

void Joystick::FixedUpdate() {
    // A knob at the exact centre means no direction. For a pad this knob is the up arm, which has
    // to stand off the centre for its presses to last.
    if (joystickKnob && joystickKnob->LocalPosition() == Vec3{0, 0, 0}) ClearDirections();
}

// FixedUpdate can clear directions without redrawing, so the pictures are matched to the flags
// each frame.
void Joystick::LateUpdate() { ShowPresses(); }

// A finger may still be down when the control is switched off, so all held state is dropped here
// without waiting for OnPointerUp. The floating type also hides its pictures until the next touch.
void Joystick::OnDisable() {
    ClearDirections();
    statusFire = false;
    stickHeld = false;
    padFinger = kNoFinger;
    if (IsStick()) MoveTo(joystickKnob, {0, 0});
    if (joystickType == 1) {
        Show(joystickBackgroundImage.Get(), false);
        Show(joystickKnobImage.Get(), false);
        Show(joystickButtonImage.Get(), false);
    }
    ShowPresses();
}

void Joystick::ShowPresses() {
    if (IsStick()) {
        // The stick lights up as soon as it is held, even before the thumb has passed the
        // threshold; a pad arm shows only while its direction is active.
        Show(joystickKnobLight.Get(), stickHeld);
    } else {
        const std::pair<const ObjectRef*, bool> arms[] = {{&joystickKnob, statusUp},
                                                          {&joystickKnob2, statusDown},
                                                          {&joystickKnob3, statusLeft},
                                                          {&joystickKnob4, statusRight}};
        for (const auto& [arm, held] : arms)
            if (*arm) Show((*arm)->GetComponent<UIRawImage>(), held);
    }
    // The floating type hides its fire button between touches, so the pressed picture may show
    // only along with the button.
    const bool fireShown = joystickType != 1 || (joystickButtonImage && joystickButtonImage->enabled());
    Show(joystickButtonPressed.Get(), statusFire && fireShown);
}

std::optional<Directions> Joystick::PadDirection(Vec2 p, float halfWidth, float deadZone) {
    // With a half width of 100 and a dead zone of 0.2, points up to 20 from the centre give
    // nothing.
    if (halfWidth <= 0 || p.Length() <= deadZone * halfWidth) return std::nullopt;
    // The longer axis wins and a tie goes to the vertical: (30, 30) is up, (-50, 20) is left.
    if (std::fabs(p.y) >= std::fabs(p.x)) return p.y > 0 ? Directions::Up : Directions::Down;
    return p.x > 0 ? Directions::Right : Directions::Left;
}

void Joystick::OnPointerDown(const PointerEventData& ped) {
    Vec2 local;
    if (leftArea &&
        RectTransform::FrameOf(leftArea->gameObject()).ContainsCanvasPoint(UIFrame::ScreenToCanvas(ped.position)) &&
        LocalIn(leftArea.Get(), ped.position, local)) {
        localCoordinatesOnTheLeftSide = local;
        if (IsStick()) stickHeld = true;
        if (joystickType == 1) {
            // The base is brought under the thumb before OnDrag below, which measures the thumb
            // against it; the stick so starts from its centre.
            startingPoint = local;
            Show(joystickBackgroundImage.Get(), true);
            Show(joystickKnobImage.Get(), true);
            MoveTo(joystickBackground, local);
            MoveTo(joystickKnob, {0, 0});
        }
        // A press counts as a first drag, so a pad or fixed stick steers at once, before the
        // finger moves.
        OnDrag(ped);
    }
    if (rightArea &&
        RectTransform::FrameOf(rightArea->gameObject()).ContainsCanvasPoint(UIFrame::ScreenToCanvas(ped.position)) &&
        LocalIn(rightArea.Get(), ped.position, local)) {
        localCoordinatesOnTheLeftSide = local;
        if (joystickType == 1) {
            MoveTo(joystickButton, local);
            Show(joystickButtonImage.Get(), true);
        }
        if (sUserProfile && sUserProfile->settingVibrationInGame) Vibration::Vibrate(engine(), 25);
        statusFire = true;
    }
    ShowPresses();
}

void Joystick::OnDrag(const PointerEventData& ped) {
    // A thumb that strays over the split line steers no further; the directions it last set
    // remain.
    if (OnFireSide(ped.position.x)) return;
    Vec2 p;
    // Two measures of one touch: within the area, for the trailing base, and from the base's
    // centre, for the direction.
    if (!LocalIn(leftArea.Get(), ped.position, localCoordinatesOnTheLeftSide) ||
        !LocalIn(joystickBackgroundImage.Get(), ped.position, p))
        return;
    if (joystickType == 2)
        DragPad(ped, p);
    else
        DragStick(p);
    // Moves the base after p was measured, so its new place counts from the next drag event.
    if (joystickType == 1) FollowThumb();
    ShowPresses();
}

void Joystick::DragPad(const PointerEventData& ped, Vec2 p) {
    // Out of the left area (off the screen's edge, over the fire half) the finger has let go.
    if (!leftArea ||
        !RectTransform::FrameOf(leftArea->gameObject()).ContainsCanvasPoint(UIFrame::ScreenToCanvas(ped.position)))
        return;
    const float half = SizeOf(joystickBackground.Get()).x * 0.5f;
    const bool onThePad = std::fabs(p.x) <= half * padReach && std::fabs(p.y) <= half * padReach;
    // Another finger wandering over the left half does not take the pad from the one on it.
    if (padFinger != ped.pointerId && (!onThePad || padFinger != kNoFinger)) return;
    padFinger = ped.pointerId;
    // Cleared first so that at most one direction is set. On the hub none is, but the finger keeps
    // the pad.
    ClearDirections();
    const std::optional<Directions> d = PadDirection(p, half, padDeadZone);
    if (!d) return;  // the hub
    switch (*d) {
        case Directions::Up: statusUp = true; break;
        case Directions::Down: statusDown = true; break;
        case Directions::Left: statusLeft = true; break;
        case Directions::Right: statusRight = true; break;
    }
}

void Joystick::DragStick(Vec2 p) {
    const Vec2 base = SizeOf(joystickBackground.Get());
    if (base.x == 0 || base.y == 0) return;
    // In units of half the base: 50 from the centre of a base 200 wide is 0.5.
    Vec2 d{2 * p.x / base.x, 2 * p.y / base.y};
    // Two flags can be set at once: (0.5, 0.15) at a sensitivity of 0.1 is right and up, and the
    // tank then goes up, as vertical input wins there. At 0.2 it is right alone.
    statusUp = d.y > sensitivity;
    statusDown = d.y < -sensitivity;
    statusRight = d.x > sensitivity;
    statusLeft = d.x < -sensitivity;
    const float length = d.Length();
    // Keeps the knob within the base: (3, 4) has length 5 and becomes (0.6, 0.8). The flags were
    // taken before this, from the full offset.
    if (length > 1)
        d = d * (1 / length);
    else if (length < 0.00001f)
        d = {};
    inputTouchCoordinates = d;
    MoveTo(joystickKnob, {d.x * base.x * 0.5f, d.y * base.y * 0.5f});
}

// The floating base trails the thumb by at most one knob width and stays inside its area.
void Joystick::FollowThumb() {
    const Vec2 l = localCoordinatesOnTheLeftSide;
    // Without a knob picture the slack is 0 and the base stays right under the thumb.
    const float w = std::trunc(joystickKnobImage ? SizeOf(&joystickKnobImage->gameObject()).x : 0);
    // With a slack of 80 and the base at 0, a thumb at 100 pulls the base to 20; a thumb at 60
    // leaves it.
    if (l.x > startingPoint.x + w)
        startingPoint.x = l.x - w;
    else if (l.x < startingPoint.x - w)
        startingPoint.x = l.x + w;
    if (l.y > startingPoint.y + w)
        startingPoint.y = l.y - w;
    else if (l.y < startingPoint.y - w)
        startingPoint.y = l.y + w;
    // Only this copy is held within the limits; startingPoint keeps the place the thumb has pulled
    // it to.
    Vec2 at = startingPoint;
    const float dx = static_cast<float>(deltaX), dy = static_cast<float>(deltaY);
    at.x = at.x > dx ? dx : at.x < -dx ? -dx : at.x;
    at.y = at.y > dy ? dy : at.y < -dy ? -dy : at.y;
    MoveTo(joystickBackground, at);
}

void Joystick::OnPointerUp(const PointerEventData& ped) {
    // Each side releases its own state only, so lifting the steering thumb leaves fire held, and
    // the other way round.
    if (OnStickSide(ped.position.x)) {
        ClearDirections();
        stickHeld = false;
        padFinger = kNoFinger;
        if (joystickType == 1) {
            Show(joystickBackgroundImage.Get(), false);
            Show(joystickKnobImage.Get(), false);
        }
        // Sticks only: on a pad this object is the up arm and must keep its place.
        if (IsStick()) MoveTo(joystickKnob, {0, 0});
    } else if (OnFireSide(ped.position.x)) {
        statusFire = false;
        if (joystickType == 1) Show(joystickButtonImage.Get(), false);
    }
    ShowPresses();
}

}  // namespace iv
