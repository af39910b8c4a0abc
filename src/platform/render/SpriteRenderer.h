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
    SpritePtr sprite;              // null draws nothing
    Color color = Color::White();  // multiplies the picture; alpha is the opacity
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    uint64_t CreationOrder() const { return AttachOrder(); }
    // The renderer draws the enabled sprites it was told of here (see EnabledComponents).
    void OnEnable() override;
    void OnDisable() override;
    // A sprite of something that stands still (a field's tile): the renderer keeps it painted in
    // a picture of still drawings and does not look at it each frame, so it costs a frame
    // nothing while nothing happens to it. Its enabling, disabling and removal, and every change
    // of where its object is drawn, are seen by themselves; a change of `sprite`, `color`, the
    // flips or `sortingOrder` must be told with Changed() (the animator tells its own).
    void SetStatic(bool value);
    bool IsStatic() const { return isStatic; }
    void Changed();
    // Where the sprite lands on screen through this camera (rotation is taken in 90° steps), at
    // the object's drawn position (a moving body between its last two steps).
    PixelRect ScreenRect(const Camera& camera) const;
    // How Draw paints the sprite through this camera.
    SpriteDraw Drawing(const Camera& camera) const;
    void Draw(Painter& painter, const Camera& camera) const;

    // What the renderer draws each frame, worked out again only when something it comes from
    // has changed: the object's pose or a draw offset over it, the camera, the sprite, flips or
    // colour.
    struct Prepared {
        float z = 0;
        SpriteDraw how;
        PreparedSprite painting;
        PixelRect covered;  // what it paints over completely, for the fast painter
    };
    const Prepared& Prepare(const Camera& camera, const Painter& painter) const;

private:
    int QuarterTurns() const;
    void Join();
    void Leave();
    bool isStatic = false;
    enum class Listed : uint8_t { No, Enabled, Static } listed = Listed::No;
    uint32_t staticSlot = 0;
    bool staticNoted = false;
    struct PreparedFor {
        bool valid = false;
        uint32_t pose = 0;  // the object's DrawVersion: its pose and every draw offset over it
        const Camera* camera = nullptr;
        uint32_t cameraPose = 0;
        float cameraPixelsPerUnit = 0;
        const Sprite* sprite = nullptr;  // a shared sprite never changes: its address stands for it
        bool flipX = false, flipY = false;
        Color color;
        PainterMode mode = PainterMode::Fast;
        int screenW = 0, screenH = 0;  // what is touched is clipped to the screen's shape
        bool operator==(const PreparedFor&) const = default;
    };
    mutable PreparedFor preparedFor;
    mutable SpritePtr preparedSprite;  // held, so no other sprite can take its address meanwhile
    mutable Prepared prepared;
};

}  // namespace iv
