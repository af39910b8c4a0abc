// Camera projection.
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace iv {

// Converts points between world units and screen pixels around the camera's position, and picks
// the camera in charge. The two conversions undo each other, and both flip y because world y grows
// upwards and screen y downwards. Enabling and disabling a camera keeps the engine's list of
// enabled cameras up to date, and Main searches that list.
Vec2 Camera::WorldToScreen(Vec2 world) const {
    Vec3 c = Position();
    return {Screen::Width() * 0.5f + (world.x - c.x) * pixelsPerUnit,
            Screen::Height() * 0.5f - (world.y - c.y) * pixelsPerUnit};
}

// At 16 pixels per unit on a 960 x 540 screen, pixel (496, 254) is 1 unit right of the camera and
// 1 unit above it.
Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    Vec3 c = Position();
    return {c.x + (screen.x - Screen::Width() * 0.5f) / pixelsPerUnit,
            c.y - (screen.y - Screen::Height() * 0.5f) / pixelsPerUnit};
}

float Camera::OrthographicSize() const { return Screen::Height() * 0.5f / pixelsPerUnit; }

void Camera::SetOrthographicSize(float size) {
    // The negated test also turns away NaN. An infinite size would make pixelsPerUnit 0, which
    // ScreenToWorld divides by.
    if (!(size > 0) || !std::isfinite(size)) return;
    pixelsPerUnit = Screen::Height() * 0.5f / size;
}

void Camera::OnEnable() { EnabledComponents<Camera>::Of(engine()).Add(*this); }

void Camera::OnDisable() { EnabledComponents<Camera>::Of(engine()).Remove(*this); }

namespace {
// Scene order: objects in creation order, then components in their object's order.
bool Before(const Camera& a, const Camera& b) {
    const GameObject &oa = a.gameObject(), &ob = b.gameObject();
    if (&oa != &ob) return oa.ListIndex() < ob.ListIndex();
    for (const auto& c : oa.Components()) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}
}  // namespace

Camera* Camera::Main(const Engine& engine) {
    const auto* cameras = EnabledComponents<Camera>::Find(engine);
    if (!cameras) return nullptr;
    // The first tagged object whose first camera is enabled, else the first enabled camera.
    Camera *tagged = nullptr, *first = nullptr;
    // Before decides each choice, so the result does not depend on the order of the list.
    for (Camera* cam : cameras->Items()) {
        if (!first || Before(*cam, *first)) first = cam;
        const GameObject& o = cam->gameObject();
        if (o.tag == "MainCamera" && o.GetComponent<Camera>() == cam && (!tagged || Before(*cam, *tagged)))
            tagged = cam;
    }
    return tagged ? tagged : first;
}

}  // namespace iv
