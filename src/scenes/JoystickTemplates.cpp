#include "scenes/JoystickTemplates.h"

#include "battle/Joystick.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIEventTrigger.h"
#include "platform/ui/UIRawImage.h"
#include "scenes/BattleScene.h"

namespace iv::scenes {

namespace {
// Where the fixed stick, the pad and the fire button rest: low in the screen's outer corners,
// beside the field.
constexpr Vec2 kLeftRest{-128, -130};
constexpr Vec2 kFireRest{150, -150};

// The picture of a control at size 1 and its variants for the other size settings.
void SetArt(UIRawImage& image, const char* sprite) {
    auto* render = RenderSystem::Of(image.engine());
    if (!render || !sprite) return;
    image.texture = render->sprites().Find(sprite);
    image.sizeVariants.clear();
    for (const char* suffix : {"_075", "_125"})
        if (SpritePtr v = render->sprites().Find(std::string(sprite) + suffix)) image.sizeVariants.push_back(v);
}

UIRawImage& Widget(GameObject& parent, const char* name, const char* sprite, Vec2 at, Vec2 size, bool raycast) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    auto& image = o.AddComponent<UIRawImage>();
    SetArt(image, sprite);
    image.raycastTarget = raycast;
    return image;
}

// A picture over the whole of its parent (it grows with it), hidden until its control is held.
UIRawImage& PressedLook(GameObject& parent, const char* name, const char* sprite) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.size = {0, 0};
    auto& image = o.AddComponent<UIRawImage>();
    SetArt(image, sprite);
    image.raycastTarget = false;
    image.SetEnabled(false);
    return image;
}

// An invisible touch area over one half of the screen; on the tall screen over that half of the
// band at its foot, under the consumables.
UIRawImage& Area(GameObject& root, const char* name, float fromX, float toX) {
    GameObject& o = root.engine().CreateObject(name, &root);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {fromX, 0};
    rt.anchorMax = {toX, 1};
    rt.size = {0, 0};
    auto& image = o.AddComponent<UIRawImage>();
    image.color = Color::Clear();
    TallLayout(o, [](ScreenLayout::Place& p) {
        p.anchorMax.y = kTallControlsHeight / Screen::kLongSide;
    }).OnShape([](GameObject& area, bool) {
        if (auto* joystick = area.GetComponentInParent<Joystick>()) joystick->UpdateLimits();
    });
    return image;
}

// The pictures of one joystick in its two areas: the stick or pad at baseAt in `left`, fire at
// fireAt in `right` (each from its area's centre; tall places given by the caller afterwards).
struct Pictures {
    UIRawImage* base = nullptr;
    UIRawImage* fire = nullptr;
};
Pictures BuildControls(GameObject& root, Joystick& joystick, int type, UIRawImage& left, UIRawImage& right, Vec2 baseAt,
                       Vec2 fireAt);

void BuildJoystick(GameObject& root, int type) {
    root.AddComponent<Canvas>().sortingOrder = 5;
    auto& joystick = root.AddComponent<Joystick>();
    joystick.joystickType = type;
    UIRawImage& left = Area(root, "LeftArea", 0, 0.5f);
    UIRawImage& right = Area(root, "RightArea", 0.5f, 1);
    Pictures pictures = BuildControls(root, joystick, type, left, right, type == 1 ? Vec2{} : kLeftRest, kFireRest);
    TallAt(pictures.base->gameObject(), {0, 0});
    TallAt(pictures.fire->gameObject(), {20, 0});
}

// One player's share of the screen in a battle of two: the stick's (or pad's) area and fire's,
// as fractions of the screen's width on each shape, and where the pictures rest (screen pixels
// of their centres). Wide: each player has a margin beside the field, the pad at the outer
// edge and fire towards the field, low down under the consumables. Tall: the field fills the
// top, so the band at the foot is split in two halves, each again pad outside and fire inside.
struct Share {
    const char* name;
    const char* prefix;
    bool stickOnTheLeft;
    float stickFrom, stickTo, fireFrom, fireTo;  // wide
    float tallStickFrom, tallStickTo, tallFireFrom, tallFireTo;
    Vec2 stickRest, fireRest;  // wide, screen pixels
};
constexpr float kWideSplit = 0.1584f;  // 152 pixels: the pad's margin at its largest
constexpr float kTallSplit = 0.3f;     // 162 of the 270 pixels of a half
constexpr Share kShares[] = {
    {"Player1Joystick",
     "P1",
     true,
     0,
     kWideSplit,
     kWideSplit,
     0.5f,
     0,
     kTallSplit,
     kTallSplit,
     0.5f,
     {76, 455},
     {205, 455}},
    {"Player2Joystick",
     "P2",
     false,
     1 - kWideSplit,
     1,
     0.5f,
     1 - kWideSplit,
     1 - kTallSplit,
     1,
     0.5f,
     1 - kTallSplit,
     {884, 455},
     {755, 455}},
};

// An area of a share: its wide span, and on the tall screen its span of the band at the foot.
UIRawImage& ShareArea(GameObject& parent, const char* name, float from, float to, float tallFrom, float tallTo) {
    UIRawImage& area = Area(parent, name, from, to);
    TallLayout(area.gameObject(), [tallFrom, tallTo](ScreenLayout::Place& p) {
        p.anchorMin.x = tallFrom;
        p.anchorMax.x = tallTo;
    });
    return area;
}

// Where a picture's centre rests in its area: the screen point less the area's centre.
Vec2 FromAreaCentre(Vec2 screen, float from, float to) {
    const float w = static_cast<float>(Screen::kLongSide), h = static_cast<float>(Screen::kShortSide);
    return {screen.x - (from + to) * 0.5f * w, h * 0.5f - screen.y};
}

// Both players' joysticks on one canvas: hiding it (pause, game over) hides both.
void BuildTwoJoysticks(GameObject& root, int type) {
    root.AddComponent<Canvas>().sortingOrder = 5;
    for (const Share& share : kShares) {
        GameObject& half = root.engine().CreateObject(share.name, &root);
        auto& rt = half.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.size = {0, 0};
        auto& joystick = half.AddComponent<Joystick>();
        joystick.joystickType = type;
        joystick.stickOnTheLeft = share.stickOnTheLeft;
        joystick.limitsFromHeight = true;
        joystick.controlPrefix = share.prefix;
        const float split = share.stickOnTheLeft ? share.stickTo : share.stickFrom;
        const float tallSplit = share.stickOnTheLeft ? share.tallStickTo : share.tallStickFrom;
        joystick.splitAnchor = split;
        UIRawImage& stickArea =
            ShareArea(half, "StickArea", share.stickFrom, share.stickTo, share.tallStickFrom, share.tallStickTo);
        UIRawImage& fireArea =
            ShareArea(half, "FireArea", share.fireFrom, share.fireTo, share.tallFireFrom, share.tallFireTo);
        const Vec2 stickAt = type == 1 ? Vec2{} : FromAreaCentre(share.stickRest, share.stickFrom, share.stickTo);
        Pictures pictures = BuildControls(half, joystick, type, stickArea, fireArea, stickAt,
                                          FromAreaCentre(share.fireRest, share.fireFrom, share.fireTo));
        TallAt(pictures.base->gameObject(), {0, 0});
        TallAt(pictures.fire->gameObject(), {0, 0});
        // The split moves with the shape.
        TallLayout(half, [](ScreenLayout::Place&) {}).OnShape([split, tallSplit](GameObject& o, bool tall) {
            if (auto* j = o.GetComponent<Joystick>()) j->splitAnchor = tall ? tallSplit : split;
        });
    }
}

Pictures BuildControls(GameObject& root, Joystick& joystick, int type, UIRawImage& left, UIRawImage& right, Vec2 baseAt,
                       Vec2 fireAt) {
    joystick.leftArea = left;
    joystick.rightArea = right;
    // A finger sliding out of the stick's area lets go of the directions.
    left.gameObject().AddComponent<UIEventTrigger>().onPointerExit.AddOperation(root, "LeftAreaDisableTouch");

    const bool pad = type == 2;
    const float baseSize = pad ? kPadSize : kStickBaseSize;
    UIRawImage& base = Widget(left.gameObject(), "JoystickBackground", pad ? "joy_pad" : "joy_base", baseAt,
                              {baseSize, baseSize}, false);
    joystick.joystickBackground = base.gameObject();
    joystick.joystickBackgroundImage = base;
    if (pad) {
        // The arms, lit while pressed; the whole pad answers, so they catch no pointer.
        const char* names[] = {"Knob1", "Knob2", "Knob3", "Knob4"};
        const char* sprites[] = {"joy_pad_up_lit", "joy_pad_down_lit", "joy_pad_left_lit", "joy_pad_right_lit"};
        const Vec2 at[] = {{0, kPadButtonReach}, {0, -kPadButtonReach}, {-kPadButtonReach, 0}, {kPadButtonReach, 0}};
        ObjectRef* slots[] = {&joystick.joystickKnob, &joystick.joystickKnob2, &joystick.joystickKnob3,
                              &joystick.joystickKnob4};
        for (int i = 0; i < 4; ++i) {
            UIRawImage& arm =
                Widget(base.gameObject(), names[i], sprites[i], at[i], {kPadButtonSize, kPadButtonSize}, false);
            arm.SetEnabled(false);
            *slots[i] = arm.gameObject();
            if (i == 0) joystick.joystickKnobImage = arm;
        }
    } else {
        UIRawImage& knob =
            Widget(base.gameObject(), "JoystickKnob", "joy_knob", {}, {kStickKnobSize, kStickKnobSize}, false);
        joystick.joystickKnob = knob.gameObject();
        joystick.joystickKnobImage = knob;
        joystick.joystickKnobLight = PressedLook(knob.gameObject(), "Light", "joy_knob_lit");
    }
    UIRawImage& fire =
        Widget(right.gameObject(), "JoystickButton", "joy_fire", fireAt, {kFireButtonSize, kFireButtonSize}, false);
    joystick.joystickButton = fire.gameObject();
    joystick.joystickButtonImage = fire;
    joystick.joystickButtonPressed = PressedLook(fire.gameObject(), "Pressed", "joy_fire_pressed");
    // The floating stick and its fire button appear where the thumbs touch.
    if (type == 1) {
        base.SetEnabled(false);
        joystick.joystickKnobImage->SetEnabled(false);
        fire.SetEnabled(false);
    }
    return {&base, &fire};
}
}  // namespace

void RegisterJoystickTemplates(Engine& engine) {
    for (int type = 1; type <= 3; ++type) {
        engine.RegisterTemplate(kJoystickTemplates[type - 1], [type](GameObject& o) { BuildJoystick(o, type); });
        engine.RegisterTemplate(kTwoJoystickTemplates[type - 1], [type](GameObject& o) { BuildTwoJoysticks(o, type); });
    }
}

}  // namespace iv::scenes
