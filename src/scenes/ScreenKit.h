// Building blocks of the menu-like screens (level selection, the editor): widgets placed in canvas
// pixels from their parent's centre (y up), buttons with a label, and the frame that shows which
// widget the keys and the pad are on.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace iv {
class Camera;
}

namespace iv::scenes {

// A sprite of the loaded art, or null (a run without a renderer).
SpritePtr Art(Engine& engine, const std::string& name);

// The screen's camera, tagged "MainCamera", centred on a world point.
Camera& ScreenCamera(Engine& engine, Vec2 at, Color background);

// An empty widget of the given size at a position relative to its parent's centre.
GameObject& Widget(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size);
// A picture that takes no pointers.
UIImage& Picture(Engine& engine, GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
                 Vec2 size);
// A plain colour block; it catches pointers when asked (a dim layer under a dialog).
GameObject& Block(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color colour,
                  bool catchesPointers = false);
// A text that takes no pointers.
UIText& Text(Engine& engine, GameObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
             int fontScale, Color colour = Color::White());
// A button: a plate, its label, and what a click does.
UIButton& LabelButton(Engine& engine, GameObject& parent, const std::string& name, const std::string& label,
                      const std::string& sprite, Vec2 at, Vec2 size, std::function<void()> onClick);

// The rectangle outline of its widget, `thickness` pixels wide, drawn inside its rectangle.
class UIOutline : public UIGraphic {
public:
    int thickness = 2;
    void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const override;
};

// Keeps an outline around the selected widget of any canvas, on a canvas of its own over them
// all; hidden while nothing the keys can reach is selected.
class SelectionFrame : public Component {
public:
    float margin = 4;
    void LateUpdate() override;
};

// The selection frame's canvas and outline.
void AddSelectionFrame(Engine& engine, Camera& camera);

}  // namespace iv::scenes
