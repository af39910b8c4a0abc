// Camera projection.
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Framebuffer.h"

namespace iv {

Vec2 Camera::WorldToScreen(Vec2 world) const {
    Vec3 c = Position();
    return {Framebuffer::kWidth * 0.5f + (world.x - c.x) * pixelsPerUnit,
            Framebuffer::kHeight * 0.5f - (world.y - c.y) * pixelsPerUnit};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    Vec3 c = Position();
    return {c.x + (screen.x - Framebuffer::kWidth * 0.5f) / pixelsPerUnit,
            c.y - (screen.y - Framebuffer::kHeight * 0.5f) / pixelsPerUnit};
}

float Camera::OrthographicSize() const { return Framebuffer::kHeight * 0.5f / pixelsPerUnit; }

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    pixelsPerUnit = Framebuffer::kHeight * 0.5f / size;
}

Camera* Camera::Main(const Engine& engine) {
    for (GameObject* o : engine.FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = o->GetComponent<Camera>(); cam && cam->enabled()) return cam;
    for (Camera* cam : engine.FindObjectsOfType<Camera>())
        if (cam->enabled()) return cam;
    return nullptr;
}

}  // namespace iv
