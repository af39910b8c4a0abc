/*
 * Builds framed widgets by stacking coloured blocks, each a child object with a RectTransform and
 * a UIImage. Positions are local to the parent, so a face centred at {0, 0} leaves an even dark
 * rim of its frame showing. Pointers are meant to land on the outer frame, which is why the inner
 * blocks and labels are taken out of raycasting.
 */
#include "scenes/OverlayWidgets.h"

#include "platform/ui/RectTransform.h"
#include "scenes/Placeholder.h"

namespace iv::scenes {

namespace {
const Color kFrame = Color::FromBytes(10, 10, 16);

UIImage& Block(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color colour) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().size = size;
    auto& image = o.AddComponent<UIImage>();
    image.color = colour;
    return image;
}
}  // namespace

UIImage& AddPanel(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color face, int border) {
    UIImage& frame = Block(parent, name, at, size, kFrame);
    // The border counts on both sides: with border 2, a 300 x 220 frame gets a 296 x 216 face.
    const float b = static_cast<float>(2 * border);
    Block(frame.gameObject(), "Face", {0, 0}, {size.x - b, size.y - b}, face).raycastTarget = false;
    return frame;
}

UIButton& AddButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 at, Vec2 size,
                    int fontScale) {
    UIImage& frame = Block(parent, name, at, size, kFrame);
    UIImage& face = Block(frame.gameObject(), "Face", {0, 0}, {size.x - 4, size.y - 4}, Color::White());
    face.raycastTarget = false;
    // Light top edge over the face: the button stands out of its panel.
    Block(face.gameObject(), "Light", {0, (size.y - 4) / 2 - 1}, {size.x - 4, 2}, Color{1, 1, 1, 0.25f}).raycastTarget =
        false;
    // The button sits on the frame but tints the face, so the dark rim keeps its colour in every
    // state.
    auto& button = frame.gameObject().AddComponent<UIButton>();
    button.targetGraphic = face;
    button.normalColor = Color::FromBytes(58, 70, 104);
    button.highlightedColor = Color::FromBytes(84, 100, 146);
    button.pressedColor = Color::FromBytes(36, 44, 68);
    button.selectedColor = Color::FromBytes(196, 132, 24);
    button.disabledColor = Color::FromBytes(60, 60, 66, 160);
    UIText& text = AddLabel(parent.engine(), frame.gameObject(), "Label", {0, 0}, size, fontScale);
    text.text = label;
    text.raycastTarget = false;
    return button;
}

UIImage& AddScreenCover(GameObject& parent, const std::string& name, Color colour) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    // Opposite corners as anchors make the block follow its parent's size; the zero size adds
    // nothing to that.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.size = {0, 0};
    auto& image = o.AddComponent<UIImage>();
    image.color = colour;
    return image;
}

}  // namespace iv::scenes
