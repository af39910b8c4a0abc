// The pieces the menu screens are built of: a canvas that takes Space as well as Enter, pixel-font
// labels with a shadow, plate buttons whose colour shows hover, press and focus, check boxes,
// sliders, text fields and framed panels. Positions are canvas pixels from the parent's centre,
// y up.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"

namespace iv {
class Camera;
class UIButton;
class UIImage;
class UIInputField;
class UISlider;
class UIText;
class UIToggle;
class UIToggleGroup;
}  // namespace iv

namespace iv::scenes {

namespace menu {
inline constexpr Color kText = Color::FromBytes(226, 230, 240);
inline constexpr Color kDim = Color::FromBytes(150, 158, 178);
inline constexpr Color kGold = Color::FromBytes(255, 210, 80);
inline constexpr Color kShadow = Color::FromBytes(8, 8, 14);
inline constexpr Color kPanel = Color::FromBytes(22, 26, 38);
inline constexpr Color kPanelEdge = Color::FromBytes(74, 86, 112);
}  // namespace menu

// Plates by their size on screen.
enum class Plate { Wide, Large, Medium, Small };  // 500 x 44, 300 x 44, 150 x 40, 120 x 36
Vec2 PlateSize(Plate plate);

SpritePtr MenuArt(Engine& engine, const std::string& name);
// A camera at the world's origin, tagged "MainCamera".
Camera& MenuCamera(Engine& engine);
// A root canvas whose widgets Space presses too.
GameObject& MenuCanvasObject(Engine& engine, const std::string& name, Camera& camera, int sortingOrder = 0);
GameObject& Group(GameObject& parent, const std::string& name, Vec2 at = {});
// A text in the pixel font with a one-step shadow below and to the right.
UIText& ShadowLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                    int fontScale, Color color = menu::kText, TextAlign align = TextAlign::Center);
UIImage& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size);
// A flat colour block (raycast off unless asked).
GameObject& Block(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color, bool raycast = false);
// The steel frame of the battlefield around the whole screen.
GameObject& SteelFrame(GameObject& canvas);
// A framed panel: an edge round a dark fill; it catches the clicks that land on it.
GameObject& Panel(GameObject& parent, const std::string& name, Vec2 at, Vec2 size);

// A plate button with its label (the label's UIText is the child "Text"). The pointer entering it
// selects it.
UIButton& MenuButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 at, Plate plate,
                     int fontScale = 2);
// A button's label.
UIText& LabelOf(UIButton& button);
// A plate toggle with a lamp that lights while it is on, for a choice of several (in a group).
UIToggle& ChoiceToggle(GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                       UIToggleGroup& group);
UIToggle& CheckBox(GameObject& parent, const std::string& name, Vec2 at);
// A horizontal slider with a fill and a grip; a display-only one takes no input and no focus.
UISlider& MenuSlider(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color fill, bool interactive);
UIInputField& TextField(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& hint,
                        int characterLimit);

}  // namespace iv::scenes
