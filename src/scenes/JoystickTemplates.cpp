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

void BuildJoystick(GameObject& root, int type) {
    root.AddComponent<Canvas>().sortingOrder = 5;
    auto& joystick = root.AddComponent<Joystick>();
    joystick.joystickType = type;
    UIRawImage& left = Area(root, "LeftArea", 0, 0.5f);
    UIRawImage& right = Area(root, "RightArea", 0.5f, 1);
    joystick.leftArea = left;
    joystick.rightArea = right;
    // A finger sliding out of the left area lets go of the directions.
    left.gameObject().AddComponent<UIEventTrigger>().onPointerExit.AddOperation(root, "LeftAreaDisableTouch");

    const bool pad = type == 2;
    const Vec2 baseAt = type == 1 ? Vec2{} : kLeftRest;
    const float baseSize = pad ? kPadSize : kStickBaseSize;
    UIRawImage& base = Widget(left.gameObject(), "JoystickBackground", pad ? "joy_pad" : "joy_base", baseAt,
                              {baseSize, baseSize}, false);
    joystick.joystickBackground = base.gameObject();
    TallAt(base.gameObject(), {0, 0});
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
        Widget(right.gameObject(), "JoystickButton", "joy_fire", kFireRest, {kFireButtonSize, kFireButtonSize}, false);
    joystick.joystickButton = fire.gameObject();
    TallAt(fire.gameObject(), {20, 0});
    joystick.joystickButtonImage = fire;
    joystick.joystickButtonPressed = PressedLook(fire.gameObject(), "Pressed", "joy_fire_pressed");
    // The floating stick and its fire button appear where the thumbs touch.
    if (type == 1) {
        base.SetEnabled(false);
        joystick.joystickKnobImage->SetEnabled(false);
        fire.SetEnabled(false);
    }
}
}  // namespace

void RegisterJoystickTemplates(Engine& engine) {
    for (int type = 1; type <= 3; ++type)
        engine.RegisterTemplate(kJoystickTemplates[type - 1], [type](GameObject& o) { BuildJoystick(o, type); });
}

}  // namespace iv::scenes
