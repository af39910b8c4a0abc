// World sprite drawing.
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/StaticSprites.h"

namespace iv {

// Puts an enabled sprite on one of two lists, the still sprites or the enabled ones, and works out
// where and how it lands on screen. Join and Leave keep `listed` in step with the list it is on,
// and SetStatic moves it across. ScreenRect and Drawing derive the rectangle and flips from the
// object's pose and the camera; Draw paints from them at once, while Prepare keeps the result
// until its key changes.
void SpriteRenderer::OnEnable() { Join(); }

void SpriteRenderer::OnDisable() { Leave(); }

void SpriteRenderer::Join() {
    if (isStatic) {
        StaticSprites::Of(engine()).Join(*this, staticSlot, staticNoted);
        gameObject().WatchDraws(true);
        listed = Listed::Static;
    } else {
        EnabledComponents<SpriteRenderer>::Of(engine()).Add(*this);
        listed = Listed::Enabled;
    }
}

// Goes by `listed`, not `isStatic`, so the sprite leaves the list it really joined; when it is on
// none, nothing is done.
void SpriteRenderer::Leave() {
    if (listed == Listed::Static) {
        StaticSprites::Of(engine()).Leave(*this, staticSlot, staticNoted, CreationOrder());
        gameObject().WatchDraws(false);
    } else if (listed == Listed::Enabled) {
        EnabledComponents<SpriteRenderer>::Of(engine()).Remove(*this);
    }
    listed = Listed::No;
}

void SpriteRenderer::SetStatic(bool value) {
    if (value == isStatic) return;
    const bool joined = listed != Listed::No;
    // Leaves before the flag changes and joins after, since Join picks the list by the flag. A
    // disabled renderer only takes the new flag, which its next enabling uses.
    if (joined) Leave();
    isStatic = value;
    if (joined) Join();
}

void SpriteRenderer::Changed() {
    if (listed == Listed::Static) StaticSprites::Of(engine()).Note(*this, staticNoted);
}

int SpriteRenderer::QuarterTurns() const {
    // Object rotation is anticlockwise in degrees; the painter turns clockwise.
    int anticlockwise = static_cast<int>(std::lround(gameObject().Rotation() / 90.0f));
    // In C++ the remainder of a negative number is negative, so 4 is added: a rotation of 90 gives
    // -1, then 3 clockwise turns; -90 gives 1.
    return ((-anticlockwise % 4) + 4) % 4;
}

PixelRect SpriteRenderer::ScreenRect(const Camera& camera) const {
    if (!sprite) return {};
    const int turns = QuarterTurns();
    const Vec2 scale = gameObject().LossyScale();
    const float unit = camera.pixelsPerUnit / sprite->pixelsPerUnit;
    const bool sideways = turns % 2 == 1;
    // The scale applies to the sides as seen on screen, after turning: a picture 16 x 8 turned
    // once is 8 wide before scale.x stretches it.
    float w = (sideways ? sprite->height : sprite->width) * unit * std::fabs(scale.x);
    float h = (sideways ? sprite->width : sprite->height) * unit * std::fabs(scale.y);
    Vec2 pivot = sprite->pivot;
    // Each clockwise turn carries the pivot with the picture: bottom centre (0.5, 0) becomes the
    // middle of the left side (0, 0.5).
    for (int t = 0; t < turns; ++t) pivot = {pivot.y, 1.0f - pivot.x};
    // A flip and a negative scale cancel each other. Drawing uses the same test, and the two must
    // agree or the picture would be mirrored about the wrong point.
    if (flipX != (scale.x < 0)) pivot.x = 1.0f - pivot.x;
    if (flipY != (scale.y < 0)) pivot.y = 1.0f - pivot.y;
    Vec2 at = camera.WorldToScreen(gameObject().DrawnPosition().XY());
    // Halves round upward on both sides of zero, -2.5 to -2 and 2.5 to 3, so the step between
    // pixels stays even across the screen's edge; lround would take -2.5 to -3.
    int left = static_cast<int>(std::floor(at.x - pivot.x * w + 0.5f));
    int top = static_cast<int>(std::floor(at.y - (1.0f - pivot.y) * h + 0.5f));
    return {left, top, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

SpriteDraw SpriteRenderer::Drawing(const Camera& camera) const {
    const Vec2 scale = gameObject().LossyScale();
    SpriteDraw how;
    how.dest = ScreenRect(camera);
    how.quarterTurns = QuarterTurns();
    how.flipX = flipX != (scale.x < 0);
    how.flipY = flipY != (scale.y < 0);
    how.tint = color;
    return how;
}

// The returned reference is to the one kept result, which the next call with another key
// overwrites; two cameras in turn would have it worked out each time.
const SpriteRenderer::Prepared& SpriteRenderer::Prepare(const Camera& camera, const Painter& painter) const {
    const GameObject& o = gameObject();
    PreparedFor key;
    key.valid = true;
    key.pose = o.DrawVersion();
    key.camera = &camera;
    key.cameraPose = camera.gameObject().DrawVersion();
    key.cameraPixelsPerUnit = camera.pixelsPerUnit;
    key.sprite = sprite.get();
    key.flipX = flipX;
    key.flipY = flipY;
    key.color = color;
    key.mode = painter.Mode();
    key.screenW = painter.Width();
    key.screenH = painter.Height();
    if (key == preparedFor) return prepared;
    preparedFor = key;
    preparedSprite = sprite;
    prepared.z = o.Position().z;
    if (sprite) {
        prepared.how = Drawing(camera);
        prepared.painting = painter.Prepare(*sprite, prepared.how);
        const PreparedSprite& p = prepared.painting;
        // Filled only when neither the look nor the tint lets anything through; otherwise it stays
        // empty, so no claim is made to hide what lies under.
        prepared.covered = p.look && p.look->opaque && prepared.how.tint.ToRgba().a == 255 ? p.touched : PixelRect{};
    } else {
        prepared.how = SpriteDraw{};
        prepared.painting = {};
        prepared.covered = {};
    }
    return prepared;
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) const {
    if (sprite) painter.DrawSprite(*sprite, Drawing(camera));
}

}  // namespace iv
