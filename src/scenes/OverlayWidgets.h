// Widgets of the battle's overlays (pause menu, tester console): framed panels and buttons drawn
// from colour blocks, so they stay crisp at any size, with labels in the pixel font.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

namespace iv::scenes {

// A panel: a dark frame `border` pixels wide around a face of the given colour.
UIImage& AddPanel(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color face, int border = 2);
// A button with a centred label; its face takes the state colours (normal, hovered, pressed,
// selected by keys).
UIButton& AddButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 at, Vec2 size,
                    int fontScale = 2);
// A full-screen block that dims what lies under it and catches every pointer.
UIImage& AddScreenCover(GameObject& parent, const std::string& name, Color colour);

}  // namespace iv::scenes
