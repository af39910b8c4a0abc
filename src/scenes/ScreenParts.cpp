/*
 * Builds the common pieces of canvas screens: pictures, colour blocks, bevelled panels and
 * buttons, each on a sized child object made by the local Widget. A panel is a stack of AddBlock
 * rectangles, and TallPanel later finds the inner ones by name to give them their tall-screen
 * sizes. The two therefore have to agree on names and insets.
 */
#include "scenes/ScreenParts.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"
#include "scenes/Placeholder.h"

namespace iv::scenes {

namespace {
GameObject& Widget(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    return o;
}
}  // namespace

UIImage& AddImage(Engine& e, GameObject& parent, const std::string& name, const std::string& spriteName, Vec2 at,
                  Vec2 size) {
    auto& image = Widget(e, parent, name, at, size).AddComponent<UIImage>();
    // Without a renderer or a name the widget is still made, only with no sprite set.
    if (auto* render = RenderSystem::Of(e); render && !spriteName.empty())
        image.sprite = render->sprites().Find(spriteName);
    image.raycastTarget = false;
    return image;
}

UIImage& AddBlock(Engine& e, GameObject& parent, const std::string& name, Color colour, Vec2 at, Vec2 size,
                  bool catchesPointers) {
    auto& image = Widget(e, parent, name, at, size).AddComponent<UIImage>();
    image.color = colour;
    image.raycastTarget = catchesPointers;
    return image;
}

GameObject& AddPanel(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    UIImage& edge = AddBlock(e, parent, name, Color::FromBytes(8, 8, 14), at, size, true);
    AddBlock(e, edge.gameObject(), "Rim", Color::FromBytes(136, 152, 192), {0, 0}, {size.x - 6, size.y - 6});
    // One pixel right and down, the shade lies flush with the rim's right and bottom edges and
    // leaves two light pixels at the left and top. For a 300 by 200 panel the rim is 294 by 194
    // and the shade 292 by 192.
    AddBlock(e, edge.gameObject(), "RimShade", Color::FromBytes(60, 74, 110), {1, -1}, {size.x - 8, size.y - 8});
    AddBlock(e, edge.gameObject(), "Face", Color::FromBytes(22, 30, 56), {0, 0}, {size.x - 12, size.y - 12});
    return edge.gameObject();
}

void TallPanel(GameObject& panel, Vec2 at, Vec2 size) {
    TallAt(panel, at, size);
    // These insets repeat the ones AddPanel subtracts; change both together.
    const std::pair<const char*, Vec2> parts[] = {{"Rim", {6, 6}}, {"RimShade", {8, 8}}, {"Face", {12, 12}}};
    // Only the size is replaced, so the shade keeps its one-pixel offset. The inset is captured by
    // initialiser because C++17 does not let a lambda capture a structured binding by its plain
    // name.
    for (const auto& [name, inset] : parts)
        if (GameObject* o = panel.FindChild(name))
            TallLayout(*o, [size, inset = inset](ScreenLayout::Place& p) { p.size = size - inset; });
}

UIButton& AddButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                    std::function<void()> onClick) {
    GameObject& o = Widget(e, parent, name, at, kButtonSize);
    auto& face = o.AddComponent<UIImage>();
    if (auto* render = RenderSystem::Of(e)) face.sprite = render->sprites().Find("button_plain");
    auto& button = o.AddComponent<UIButton>();
    button.normalColor = Color::FromBytes(70, 92, 160);
    button.highlightedColor = Color::FromBytes(104, 130, 210);
    button.pressedColor = Color::FromBytes(46, 58, 110);
    button.selectedColor = Color::FromBytes(214, 118, 20);
    button.disabledColor = Color::FromBytes(90, 90, 100);
    button.onClick.AddListener(std::move(onClick));
    // Four pixels stay free at each side of the label.
    UIText& text = AddLabel(e, o, "Label", {0, 1}, {kButtonSize.x - 8, 24}, 2);
    text.text = label;
    text.color = kTextColour;
    text.raycastTarget = false;
    return button;
}

}  // namespace iv::scenes
