// LevelEditorCameraControl: the level editor's two cameras. The overview is on at start; the
// first right-click switches to the working camera for good. The middle button drags the map
// along with the mouse, and the wheel zooms about the point under the cursor.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace iv {

class LevelEditorCameraControl : public Component {
public:
    ComponentRef<Camera> dynamicCamera;  // the working camera
    ComponentRef<Camera> globalCamera;   // the overview
    Vec2 startPos;                       // the map point grabbed by the last middle press or wheel step

    // The wheel axis reads one per notch; the zoom is sized for a tenth per notch, so a notch
    // changes the orthographic size by 2.
    static constexpr float kAxisPerNotch = 0.1f;
    static constexpr float kZoomPerAxis = 20.0f;

    void Update() override;
    Vec2 MapPointUnderMouse() const;

private:
    void MoveBy(Vec2 delta);
};

}  // namespace iv
