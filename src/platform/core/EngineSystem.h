// A subsystem that the frame loop drives at fixed points (physics, tweens, rendering, audio).
#pragma once

#include <string>

namespace iv {

class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After every component's FixedUpdate, once per physics step (stepSeconds of game time).
    virtual void FixedStep(double /*stepSeconds*/) {}
    // After LateUpdate, once per frame.
    virtual void LateFrame() {}
    // Just before Render, every frame: how far game time has gone from the latest physics step
    // towards the next (0 at the step, up to 1), for what is drawn between steps.
    virtual void BeforeRender(double /*stepFraction*/) {}
    // Draws the frame; called after LateFrame and BeforeRender of every system.
    virtual void Render() {}
    // After the end-of-frame destruction and any scene load.
    virtual void FrameEnd() {}
    // Just before a scene's objects are torn down for a scene load.
    virtual void SceneUnloading() {}
    // Once the old scene's objects are gone and before the new one is built (name is the scene
    // being loaded): the place to put the engine in the state a scene should start from.
    virtual void SceneLoading(const std::string& /*name*/) {}
};

}  // namespace iv
