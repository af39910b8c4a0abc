// Drives the tweens of one engine: after LateUpdate each frame, every running tween moves by the
// frame's game time (or real time, if it asked for unscaled time) and writes its value through
// its setter. A tween first moves in the frame after the one that created it, so a one-second
// tween made at 60 frames a second takes exactly 60 frames.
//
//   engine.AddSystem(std::make_unique<TweenSystem>(engine.time()));
//   auto* tweens = engine.GetSystem<TweenSystem>();
//   tweens->Scale(text, {2, 2}, {.duration = 0.2, .ease = Ease::Linear, .loops = 2,
//                                .loopMode = LoopMode::Yoyo});
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDef.h"
#include "platform/tween/TweenOwner.h"

namespace iv {

class GameObject;

class TweenSystem : public EngineSystem {
public:
    // Reads the engine's clocks; they must outlive the system (the engine's own do).
    explicit TweenSystem(const Time& clocks) : clocks(clocks) {}
    ~TweenSystem() override;

    // A float from one value to another, e.g. an image's fill amount.
    Tween Float(TweenOwner owner, float from, float to, std::function<void(float)> setter, TweenDef def = {});
    // A pair of floats, e.g. a size or a scale of something other than a transform.
    Tween Vector(TweenOwner owner, Vec2 from, Vec2 to, std::function<void(Vec2)> setter, TweenDef def = {});
    // The object's local scale from its current value; the object owns the tween.
    Tween Scale(GameObject& object, Vec2 to, TweenDef def = {});

    // Stops every tween of this owner (e.g. "the tweens running on this transform").
    void StopAll(TweenOwner owner);
    size_t RunningCount() const;

    void LateFrame() override;

private:
    Tween Add(Handle owner, std::function<void(float)> apply, TweenDef def);
    void Step(TweenState& tween, double seconds);

    const Time& clocks;
    std::vector<std::shared_ptr<TweenState>> tweens;
};

}  // namespace iv
