// Pieces the menu-like screens are built of: pictures, framed panels and buttons, all on a
// canvas, in canvas pixels from the parent's centre (y up), drawn in the game's pixel style.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace iv::scenes {

// A picture from the loaded art (a plain colour block when spriteName is empty) that does not
// catch pointers.
UIImage& AddImage(Engine& engine, GameObject& parent, const std::string& name, const std::string& spriteName, Vec2 at,
                  Vec2 size);
// A block of one colour; catches pointers only when asked (a dialog's shade does).
UIImage& AddBlock(Engine& engine, GameObject& parent, const std::string& name, Color colour, Vec2 at, Vec2 size,
                  bool catchesPointers = false);
// A framed panel (dark edge, light rim, dark face); its children are placed on the face.
GameObject& AddPanel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size);
// The panel's place and size on the tall screen (its rim and face follow).
void TallPanel(GameObject& panel, Vec2 at, Vec2 size);
// A 144 x 40 button with its label; onClick runs the given operation. Its colour shows its
// state: blue, lighter under a pointer, orange while selected by keys or pad.
UIButton& AddButton(Engine& engine, GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                    std::function<void()> onClick);

inline constexpr Vec2 kButtonSize{144, 40};
inline const Color kTitleColour = Color::FromBytes(240, 84, 44);
inline const Color kValueColour = Color::FromBytes(255, 200, 64);
inline const Color kTextColour = Color::FromBytes(238, 240, 248);

}  // namespace iv::scenes
