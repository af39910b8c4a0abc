// Orthographic camera: 16 screen pixels per world unit, centred on its object's position. The
// scene's object tagged "MainCamera" carries the one that draws the world.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace iv {

class Camera : public Component {
public:
    float pixelsPerUnit = 16;
    Color backgroundColor = Color::FromBytes(12, 12, 16);

    // Screen pixels, origin top-left, y down; the camera's position is the screen's centre.
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

    // Half the height of the view in world units: the other way to say how far the camera is
    // zoomed (pixelsPerUnit = 270 / size on the 540-pixel-high screen).
    float OrthographicSize() const;
    // Sizes of 0 or less, or not finite, leave the camera as it is.
    void SetOrthographicSize(float size);

    // The Camera of the active object tagged "MainCamera", or else the first active camera, or null.
    static Camera* Main(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace iv
