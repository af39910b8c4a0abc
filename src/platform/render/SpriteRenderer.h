// Draws a sprite at its object's position. Larger z is further back (ice at z 1 lies under tanks
// at z 0, grass at z -1 over them); equal z is ordered by sortingOrder (higher in front), then by
// creation (newer in front).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"

namespace iv {

class Camera;

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    SpritePtr sprite;              // null draws nothing
    Color color = Color::White();  // multiplies the picture; alpha is the opacity
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    uint64_t CreationOrder() const { return serial; }
    // The renderer draws the enabled sprites it was told of here (see EnabledComponents).
    void OnEnable() override;
    void OnDisable() override;
    // Where the sprite lands on screen through this camera (rotation is taken in 90° steps).
    PixelRect ScreenRect(const Camera& camera) const;
    void Draw(Painter& painter, const Camera& camera) const;

private:
    int QuarterTurns() const;
    uint64_t serial;
};

}  // namespace iv
