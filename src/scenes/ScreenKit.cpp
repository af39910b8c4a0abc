/*
 * Builds widget trees for canvas screens: Widget makes a sized child object, and the other
 * builders add a graphic to it and return a reference the caller can adjust further. Sprites come
 * through Art, so without a renderer the same widgets are built with null sprites. The selection
 * frame works frame by frame instead: SelectionFrame fits its own widget around the event system's
 * selected object, and the UIOutline on that widget draws the border.
 */
#include "scenes/ScreenKit.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRawImage.h"

namespace iv::scenes {

SpritePtr Art(Engine& e, const std::string& name) {
    auto* render = RenderSystem::Of(e);
    return render && !name.empty() ? render->sprites().Find(name) : nullptr;
}

Camera& ScreenCamera(Engine& e, Vec2 at, Color background) {
    GameObject& o = e.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.SetPosition({at.x, at.y, -10});
    Camera& camera = o.AddComponent<Camera>();
    camera.backgroundColor = background;
    return camera;
}

GameObject& Widget(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    return o;
}

UIImage& Picture(Engine& e, GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
                 Vec2 size) {
    auto& image = Widget(e, parent, name, at, size).AddComponent<UIImage>();
    image.sprite = Art(e, sprite);
    image.raycastTarget = false;
    return image;
}

GameObject& Block(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color colour,
                  bool catchesPointers) {
    GameObject& o = Widget(e, parent, name, at, size);
    auto& image = o.AddComponent<UIRawImage>();
    image.color = colour;
    image.raycastTarget = catchesPointers;
    return o;
}

UIText& Text(Engine& e, GameObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
             int fontScale, Color colour) {
    auto& t = Widget(e, parent, name, at, size).AddComponent<UIText>();
    t.text = text;
    t.fontScale = fontScale;
    t.color = colour;
    t.raycastTarget = false;
    return t;
}

UIButton& LabelButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label,
                      const std::string& sprite, Vec2 at, Vec2 size, std::function<void()> onClick) {
    GameObject& o = Widget(e, parent, name, at, size);
    o.AddComponent<UIImage>().sprite = Art(e, sprite);
    auto& button = o.AddComponent<UIButton>();
    button.selectedColor = Color::White();  // the selection frame shows it
    // An empty function is not registered, so a button can be built without an action.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    // Text takes the label out of pointer hits, so a press on the words lands on the plate.
    if (!label.empty()) Text(e, o, "Label", label, {0, 1}, size, 2);
    return button;
}

void UIOutline::Draw(Painter& painter, const RenderSystem&, const UIFrame& frame) const {
    const Color c = DrawColor();
    const PixelRect r = frame.ScreenRect();
    if (c.a <= 0 || r.Empty()) return;
    const int t = thickness;
    painter.FillRect({r.x, r.y, r.w, t}, c);
    painter.FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    // The side strips fit between the top and bottom ones, so a translucent colour is not laid
    // twice on the corners: at height 40 and thickness 3 they are 34 high.
    painter.FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    painter.FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void SelectionFrame::LateUpdate() {
    auto* outline = GetComponent<UIOutline>();
    auto* rect = GetComponent<RectTransform>();
    if (!outline || !rect) return;
    auto* events = EventSystem::Of(engine());
    GameObject* sel = events ? events->currentSelectedGameObject() : nullptr;
    // A selected widget that is inactive, has no rectangle or is cut off from input gets no frame.
    const bool shown =
        sel && sel->activeInHierarchy() && sel->GetComponent<RectTransform>() && GraphicRaycaster::InputReaches(*sel);
    if (outline->enabled() != shown) outline->SetEnabled(shown);
    if (!shown) return;
    const UIFrame f = RectTransform::FrameOf(*sel);
    const Vec2 centre = f.CanvasCenter();
    // The margin counts on both sides: a 200 by 48 widget with margin 4 gets a 208 by 56 frame.
    rect->size = {f.Right() - f.Left() + 2 * margin, f.Top() - f.Bottom() + 2 * margin};
    // The frame's centre is measured from the screen's corner, a widget's position from its
    // middle: on a 1280 by 720 screen (840, 260) becomes (200, -100).
    gameObject().SetLocalPosition({centre.x - Screen::Width() * 0.5f, centre.y - Screen::Height() * 0.5f, 0});
}

void AddSelectionFrame(Engine& e, Camera& camera) {
    GameObject& canvas = e.CreateObject("SelectionCanvas");
    auto& c = canvas.AddComponent<Canvas>();
    c.sortingOrder = 50;
    c.worldCamera = &camera;
    GameObject& frame = Widget(e, canvas, "SelectionFrame", {0, 0}, {0, 0});
    auto& outline = frame.AddComponent<UIOutline>();
    outline.thickness = 3;
    outline.color = Color::FromBytes(255, 212, 58);
    outline.raycastTarget = false;
    // Only the outline is switched off, not its object, so SelectionFrame keeps running and can
    // show it again.
    outline.SetEnabled(false);
    frame.AddComponent<SelectionFrame>();
}

}  // namespace iv::scenes
