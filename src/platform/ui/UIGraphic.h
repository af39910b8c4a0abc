// Base of the widgets that draw (text, image, raw image): colour with alpha, and whether the
// widget catches pointers. A transparent widget still catches them while raycastTarget is set.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/ui/UIFrame.h"

namespace iv {

class Painter;
class RenderSystem;

class UIGraphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // color times the tint a selectable gives its graphic (normal, highlighted, pressed, ...).
    Color DrawColor() const { return color * tint; }
    void SetTint(Color value) { tint = value; }
    Color Tint() const { return tint; }

    virtual void Draw(Painter& painter, const RenderSystem& render, const UIFrame& frame) const = 0;
    // Whether a pointer at this canvas point hits the widget.
    virtual bool Hit(const UIFrame& frame, Vec2 canvasPoint) const { return frame.ContainsCanvasPoint(canvasPoint); }

private:
    Color tint = Color::White();
};

}  // namespace iv
