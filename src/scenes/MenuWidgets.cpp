/*
 * Builds the widgets of the menu screens from engine objects, in layers. Widget, Fill and Group
 * create a child object and place it; pictures, blocks and labels add a graphic to such a child;
 * buttons, toggles, sliders and text fields combine several of these under one parent. In a
 * control that takes input, the parent holds both the reacting component and the graphic that
 * meets the pointer, while the decorating children have raycasts off. Some children are found
 * again by name, so a name such as "Text" is part of the contract.
 */
#include "scenes/MenuWidgets.h"

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UIRawImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "platform/ui/UIToggleGroup.h"
#include "shell/MenuMainCoursor.h"

namespace iv::scenes {

namespace {
// The plates are drawn in greys; these colours are what they show in each state.
void Tint(UISelectable& s) {
    // Buttons, toggles, working sliders and text fields all share this set, so focus looks the
    // same on each of them.
    s.normalColor = Color::FromBytes(104, 124, 204);
    s.highlightedColor = Color::FromBytes(150, 170, 240);
    s.pressedColor = Color::FromBytes(214, 150, 44);
    s.selectedColor = Color::FromBytes(255, 200, 64);
    s.disabledColor = Color::FromBytes(80, 80, 92, 200);
}

// Sets no anchors, so the widget keeps its given size whatever the parent's; Fill is the one that
// stretches.
GameObject& Widget(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    return o;
}

// A child covering its parent, inset by `inset` pixels on every side.
GameObject& Fill(GameObject& parent, const std::string& name, float inset) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors on the parent's corners, size is added to the parent's own size: inset 5 in
    // a parent 200 x 20 gives -10 each way, so the child is 190 x 10.
    rt.size = {-2 * inset, -2 * inset};
    return o;
}

const char* PlateSprite(Plate p) {
    switch (p) {
        case Plate::Wide: return "menu_plate_xl";
        case Plate::Large: return "menu_plate_l";
        case Plate::Medium: return "menu_plate_m";
        case Plate::Small: return "menu_plate_s";
    }
    // Reached only by a value outside the enum. PlateSize falls back to the same medium plate, so
    // picture and size still agree; a new plate needs a case in both switches.
    return "menu_plate_m";
}
}  // namespace

Vec2 PlateSize(Plate p) {
    switch (p) {
        case Plate::Wide: return {500, 44};
        case Plate::Large: return {300, 44};
        case Plate::Medium: return {150, 40};
        case Plate::Small: return {120, 36};
    }
    return {150, 40};
}

SpritePtr MenuArt(Engine& e, const std::string& name) {
    // Null when the engine has no render system. Callers put the result straight into a sprite
    // field, so the widgets are still built, only without their picture.
    auto* render = RenderSystem::Of(e);
    return render ? render->sprites().Find(name) : nullptr;
}

Camera& MenuCamera(Engine& e) {
    GameObject& camera = e.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.SetPosition({0, 0, -10});
    return camera.AddComponent<Camera>();
}

GameObject& MenuCanvasObject(Engine& e, const std::string& name, Camera& camera, int sortingOrder) {
    GameObject& o = e.CreateObject(name);
    auto& canvas = o.AddComponent<Canvas>();
    canvas.worldCamera = &camera;
    canvas.sortingOrder = sortingOrder;
    canvas.submitOnSpace = true;
    return o;
}

// Adds no RectTransform: the group has a place but no size of its own, and moves its children
// together.
GameObject& Group(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    return o;
}

UIText& ShadowLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                    int fontScale, Color color, TextAlign align) {
    GameObject& o = Widget(parent, name, at, size);
    auto& label = o.AddComponent<UIText>();
    // Labels lie on top of plates; with raycasts on, the text would take the pointer from the
    // button under it.
    label.raycastTarget = false;
    label.text = text;
    label.fontScale = fontScale;
    label.color = color;
    label.alignment = align;
    label.shadowColor = menu::kShadow;
    // Integer division, so the shadow grows in whole pixels: scale 1 gives 1, scales 2 and 3 give
    // 2, scale 4 gives 3.
    const float step = static_cast<float>(fontScale / 2 + 1);
    label.shadowOffset = {step, step};
    return label;
}

UIImage& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size) {
    GameObject& o = Widget(parent, name, at, size);
    auto& image = o.AddComponent<UIImage>();
    image.sprite = MenuArt(parent.engine(), sprite);
    image.raycastTarget = false;
    return image;
}

GameObject& Block(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color, bool raycast) {
    GameObject& o = Widget(parent, name, at, size);
    auto& image = o.AddComponent<UIRawImage>();
    image.color = color;
    image.raycastTarget = raycast;
    return o;
}

GameObject& SteelFrame(GameObject& canvas) {
    GameObject& frame = Group(canvas, "Frame");
    // The tall screen's frame, piece by piece: as many pieces as the wide one's (34 across the
    // top and the foot, 58 down each side); any left over stand off the screen.
    std::vector<Vec2> tall;
    // Top and foot: 34 pieces, 16 apart, run from x = -264 to 264, which spans the 540-wide
    // screen.
    for (int i = 0; i < 34; ++i)
        for (float y : {472.0f, -472.0f}) tall.push_back({-264.0f + 16 * i, y});
    // The sides start at 1 and stop at 58 because the rows above already hold the corners: y runs
    // from 456 down to -456.
    for (int i = 1; i < 59; ++i)
        for (float x : {-264.0f, 264.0f}) tall.push_back({x, 472.0f - 16 * i});
    size_t next = 0;
    // Each call makes one piece at its wide place and gives it the next unused tall place, so one
    // set of objects serves both layouts. The order of the calls decides only which piece goes
    // where.
    auto piece = [&](Vec2 at) {
        UIImage& steel = Picture(frame, "Steel", "border", at, {16, 16});
        TallAt(steel.gameObject(), next < tall.size() ? tall[next] : Vec2{0, 4000});
        ++next;
    };
    // 60 pieces in each of two rows are 120, and the 32 on each side below add 64. The tall list
    // also has 68 + 116 = 184 places, so with these counts no piece is left over.
    for (int i = 0; i < 60; ++i)
        for (float y : {262.0f, -262.0f}) piece({-472.0f + 16 * i, y});
    // The last side piece is at y = -250 and overlaps the foot row at -262 by 4 pixels, because
    // 540 is not a multiple of 16.
    for (int i = 1; i < 33; ++i)
        for (float x : {-472.0f, 472.0f}) piece({x, 262.0f - 16 * i});
    return frame;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    // Three layers make the frame: this dark block, the edge inset by 2 and the fill inset by 4.
    // What shows is a dark rim of 2 pixels, an edge of 2 pixels, then the face.
    GameObject& o = Block(parent, name, at, size, menu::kShadow, true);  // catches clicks meant for it
    Fill(o, "Edge", 2).AddComponent<UIRawImage>().color = menu::kPanelEdge;
    Fill(o, "Fill", 4).AddComponent<UIRawImage>().color = menu::kPanel;
    // The names must match the two children made just above, as the result of FindChild is used
    // unchecked. Raycasts go off so that clicks land on the panel's own block.
    for (const char* part : {"Edge", "Fill"}) o.FindChild(part)->GetComponent<UIRawImage>()->raycastTarget = false;
    return o;
}

UIButton& MenuButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 at, Plate plate,
                     int fontScale) {
    GameObject& o = Widget(parent, name, at, PlateSize(plate));
    auto& image = o.AddComponent<UIImage>();
    image.sprite = MenuArt(parent.engine(), PlateSprite(plate));
    auto& button = o.AddComponent<UIButton>();
    Tint(button);
    o.AddComponent<MenuMainCoursor>();
    // LabelOf looks this child up by the name "Text"; rename both together.
    ShadowLabel(o, "Text", label, {0, 1}, PlateSize(plate), fontScale);
    return button;
}

// Precondition: the button has a child "Text" with a UIText, as MenuButton makes it. There is no
// null check on the way.
UIText& LabelOf(UIButton& button) { return *button.gameObject().FindChild("Text")->GetComponent<UIText>(); }

UIToggle& ChoiceToggle(GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                       UIToggleGroup& group) {
    const Vec2 size = PlateSize(Plate::Small);
    GameObject& o = Widget(parent, name, at, size);
    auto& image = o.AddComponent<UIImage>();
    image.sprite = MenuArt(parent.engine(), PlateSprite(Plate::Small));
    auto& toggle = o.AddComponent<UIToggle>();
    Tint(toggle);
    toggle.group = &group;
    o.AddComponent<MenuMainCoursor>();
    // 16 pixels in from the left edge: on the 120-wide plate that is x = -44.
    const float lampX = -size.x / 2 + 16;
    Block(o, "Lamp", {lampX, 0}, {12, 12}, menu::kShadow);
    // Made after the dark lamp and 4 pixels smaller, so it lies over it and leaves a dark ring of
    // 2 pixels.
    GameObject& lit = Block(o, "LampOn", {lampX, 0}, {8, 8}, Color::FromBytes(120, 255, 120));
    // Only the lit part is the toggle's graphic; the dark lamp under it stays visible when the
    // choice is off.
    toggle.graphic = lit.GetComponent<UIRawImage>();
    // The label is 92 wide and centred at 12, so it spans -34 to 58 and keeps 4 pixels clear of
    // the lamp, whose right edge is at -38.
    ShadowLabel(o, "Text", label, {12, 1}, {size.x - 28, size.y}, 2);
    return toggle;
}

UIToggle& CheckBox(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& o = Widget(parent, name, at, {28, 28});
    auto& box = o.AddComponent<UIImage>();
    box.sprite = MenuArt(parent.engine(), "menu_check_box");
    auto& toggle = o.AddComponent<UIToggle>();
    Tint(toggle);
    o.AddComponent<MenuMainCoursor>();
    UIImage& mark = Picture(o, "Checkmark", "menu_check_mark", {0, 0}, {28, 28});
    toggle.graphic = &mark;
    return toggle;
}

UISlider& MenuSlider(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color fill, bool interactive) {
    GameObject& o = Widget(parent, name, at, size);
    auto& rim = o.AddComponent<UIRawImage>();  // shows the state, as a plate does
    // White lets the state colours show unchanged. A display-only slider keeps the panel's edge
    // colour, because its disabled colour below is white.
    rim.color = interactive ? Color::White() : menu::kPanelEdge;
    rim.raycastTarget = interactive;
    GameObject& inside = Fill(o, "Inside", 3);
    inside.AddComponent<UIRawImage>().color = Color::FromBytes(10, 12, 20);
    inside.GetComponent<UIRawImage>()->raycastTarget = false;
    // Two pixels further in than the dark groove, so even a full bar keeps a dark margin. In a
    // slider 200 x 20 the groove is 194 x 14 and the bar's area 190 x 10.
    GameObject& area = Fill(o, "Fill Area", 5);
    GameObject& bar = Fill(area, "Fill", 0);
    auto& barImage = bar.AddComponent<UIRawImage>();
    barImage.color = fill;
    barImage.raycastTarget = false;
    auto& slider = o.AddComponent<UISlider>();
    slider.fillRect = bar.GetComponent<RectTransform>();
    // A display-only slider returns here, without tint, pointer selection or grip: its handleRect
    // is not set by this function.
    if (!interactive) {
        slider.SetInteractable(false);
        slider.navigable = false;
        slider.disabledColor = Color::White();  // a display, not a greyed-out control
        return slider;
    }
    Tint(slider);
    o.AddComponent<MenuMainCoursor>();
    GameObject& handleArea = Fill(o, "Handle Slide Area", 5);
    GameObject& handle = handleArea.engine().CreateObject("Handle", &handleArea);
    auto& rt = handle.AddComponent<RectTransform>();
    rt.size = {16, size.y + 12};
    auto& grip = handle.AddComponent<UIImage>();
    grip.sprite = MenuArt(parent.engine(), "menu_slider_knob");
    // The pointer passes through the grip to the rim, which is on the same object as the slider.
    grip.raycastTarget = false;
    slider.handleRect = &rt;
    return slider;
}

UIInputField& TextField(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& hint,
                        int characterLimit) {
    GameObject& o = Widget(parent, name, at, size);
    auto& rim = o.AddComponent<UIRawImage>();
    rim.color = Color::White();
    auto& field = o.AddComponent<UIInputField>();
    Tint(field);
    field.characterLimit = characterLimit;  // no pointer-follows-selection: hovering must not start typing
    GameObject& inside = Fill(o, "Inside", 3);
    inside.AddComponent<UIRawImage>().color = Color::FromBytes(10, 12, 20);
    inside.GetComponent<UIRawImage>()->raycastTarget = false;
    // Text and hint share one box and alignment, so the hint stands where typing will begin. The
    // box is 20 narrower than the field, 10 pixels at each end.
    UIText& text = ShadowLabel(o, "Text", "", {0, 1}, {size.x - 20, size.y}, 2, menu::kText, TextAlign::Left);
    UIText& placeholder =
        ShadowLabel(o, "Placeholder", hint, {0, 1}, {size.x - 20, size.y}, 2, menu::kDim, TextAlign::Left);
    field.textComponent = &text;
    field.placeholder = &placeholder;
    return field;
}

}  // namespace iv::scenes
