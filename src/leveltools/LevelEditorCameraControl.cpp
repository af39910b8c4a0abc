/*
 * Each frame turns mouse input into camera changes that keep one rule: startPos holds a map point,
 * and the camera is shifted until that point lies under the cursor again.
 */
#include "leveltools/LevelEditorCameraControl.h"

#include "platform/input/Input.h"

namespace iv {

Vec2 LevelEditorCameraControl::MapPointUnderMouse() const {
    Camera* cam = dynamicCamera.Get();
    if (!cam) return {};
    Input in(engine().input());
    return cam->ScreenToWorld({in.MouseX(), in.MouseY()});
}

void LevelEditorCameraControl::MoveBy(Vec2 delta) {
    GameObject& o = dynamicCamera->gameObject();
    const Vec3 at = o.Position();
    o.SetPosition({at.x + delta.x, at.y + delta.y, at.z});
}

void LevelEditorCameraControl::Update() {
    Camera* cam = dynamicCamera.Get();
    if (!cam) return;
    Input in(engine().input());
    if (in.GetMouseButtonDown(1) && !cam->enabled()) {
        if (globalCamera) globalCamera->SetEnabled(false);
        cam->SetEnabled(true);
    }
    // Panning and zooming move what the designer sees: the hidden working camera stays put.
    if (!cam->IsActiveAndEnabled()) return;

    if (in.GetMouseButtonDown(2)) {
        startPos = MapPointUnderMouse();
    } else if (in.GetMouseButton(2)) {
        // Measured with the camera where the last frame left it. startPos stays fixed during the
        // drag, so the difference is just the shift still owed.
        const Vec2 now = MapPointUnderMouse();
        MoveBy({startPos.x - now.x, startPos.y - now.y});
    }

    const float a = in.GetAxis("Mouse ScrollWheel") * kAxisPerNotch;
    if (a != 0) {
        startPos = MapPointUnderMouse();
        // One notch forward gives a = 0.1 and takes 2 off, say from 10 to 8. A step that would
        // reach 1 or less is dropped whole.
        const float size = cam->OrthographicSize() - kZoomPerAxis * a;
        if (size > 1) {
            cam->SetOrthographicSize(size);
            const Vec2 now = MapPointUnderMouse();
            MoveBy({startPos.x - now.x, startPos.y - now.y});
        }
    }
}

}  // namespace iv
