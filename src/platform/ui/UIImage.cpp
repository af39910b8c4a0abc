// Image drawing with fill amounts.
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Painter.h"

namespace iv {

namespace {
// Tinting white gives a block of exactly the draw colour. Being static, the sprite keeps one
// address, which the key in Draw compares.
const Sprite& WhitePixel() {
    static const Sprite white{"white", 1, 1, {Rgba{255, 255, 255, 255}}, {0.5f, 0.5f}, 16, {}};
    return white;
}
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

bool UIImage::FillShows(const PixelRect& r, int x, int y) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillMethod) {
        case FillMethod::None: return true;
        case FillMethod::Horizontal: {
            // lround takes halves away from zero: half of a 5 pixel width shows 3 pixels.
            int shown = static_cast<int>(std::lround(r.w * amount));
            return fillOrigin == 1 ? x >= r.x + r.w - shown : x < r.x + shown;
        }
        case FillMethod::Vertical: {
            int shown = static_cast<int>(std::lround(r.h * amount));
            // Screen y grows downwards, so a fill from the top shows the small y values.
            return fillOrigin == 1 ? y < r.y + shown : y >= r.y + r.h - shown;
        }
        case FillMethod::Radial360: {
            if (amount >= 1) return true;
            if (amount <= 0) return false;
            // Angle of the pixel centre, clockwise on screen from straight down.
            float dx = x + 0.5f - (r.x + r.w * 0.5f), dy = y + 0.5f - (r.y + r.h * 0.5f);
            // Negating dx makes the angle grow towards the left: a pixel straight left of the
            // centre measures a quarter turn.
            float angle = std::atan2(-dx, dy);  // 0 at the bottom, growing clockwise
            if (angle < 0) angle += kTwoPi;
            // Origins bottom, right, top, left as angles of that clockwise measure.
            static constexpr float kStarts[4] = {0, 0.75f * kTwoPi, 0.5f * kTwoPi, 0.25f * kTwoPi};
            float start = kStarts[fillOrigin & 3];
            float swept = fillClockwise ? angle - start : start - angle;
            // The added turns keep fmod's input positive. From the top (half a turn), clockwise
            // with amount 0.25, a pixel at 0.625 turns has swept 0.125 and shows; one at 0.25
            // turns comes to -0.25, wraps to 0.75 and is hidden.
            swept = std::fmod(swept + 2 * kTwoPi, kTwoPi);
            return swept < amount * kTwoPi;
        }
    }
    return true;
}

void UIImage::Draw(Painter& painter, const RenderSystem&, const UIFrame& frame) const {
    SpriteDraw how;
    how.dest = frame.ScreenRect();
    how.tint = DrawColor();
    // Filled images are drawn through a mask and never touch the prepared drawing, which is for
    // whole pictures only.
    if (fillMethod != FillMethod::None) {
        if (fillAmount <= 0) return;
        PixelRect r = how.dest;
        how.mask = [this, r](int x, int y) { return FillShows(r, x, y); };
        painter.DrawSprite(sprite ? *sprite : WhitePixel(), how);
        return;
    }
    const Sprite& picture = sprite ? *sprite : WhitePixel();
    const PreparedFor key{
        &picture, picture.looks.Generation(), how.dest, how.tint, painter.Mode(), painter.Width(), painter.Height()};
    if (!preparedKnown || !(key == preparedFor)) {
        preparedFor = key;
        // Holding the sprite stops its address from being reused by another one, which the key
        // could otherwise take for the same picture.
        preparedSprite = sprite;
        prepared = painter.Prepare(picture, how);
        preparedKnown = true;
    }
    painter.DrawSprite(picture, how, prepared);
}

}  // namespace iv
