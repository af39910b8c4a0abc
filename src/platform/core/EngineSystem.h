// A subsystem that the frame loop drives at fixed points (physics, tweens, rendering, audio).
#pragma once

namespace iv {

class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After every component's FixedUpdate, once per physics step (stepSeconds of game time).
    virtual void FixedStep(double /*stepSeconds*/) {}
    // After LateUpdate, once per frame.
    virtual void LateFrame() {}
    // Draws the frame; called after LateFrame of every system.
    virtual void Render() {}
    // After the end-of-frame destruction and any scene load.
    virtual void FrameEnd() {}
    // Just before a scene's objects are torn down for a scene load.
    virtual void SceneUnloading() {}
};

}  // namespace iv
