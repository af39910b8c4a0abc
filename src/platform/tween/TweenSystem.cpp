// Drives the tweens of one engine once per frame, after LateUpdate.
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace iv {

namespace {
// Frame deltas summed over a second land a hair short of it; this keeps a tween from needing
// one frame more than its duration.
constexpr double kEndSlack = 1e-9;

bool Alive(Handle h) { return HandleTable::Instance().Get(h) != nullptr; }

// Callbacks can hold the last references to what they capture; drop them once a tween is over,
// at a moment none of them runs.
void Release(TweenState& t) {
    t.apply = nullptr;
    t.def.onUpdate = nullptr;
    t.def.onComplete = nullptr;
}
}  // namespace

TweenSystem::~TweenSystem() {
    for (auto& t : tweens) {
        if (t->phase == TweenState::Phase::Running) t->phase = TweenState::Phase::Stopped;
        Release(*t);
    }
}

Tween TweenSystem::Add(Handle owner, std::function<void(float)> apply, TweenDef def) {
    auto state = std::make_shared<TweenState>();
    state->owner = owner;
    state->def = std::move(def);
    state->apply = std::move(apply);
    state->createdFrame = clocks.frameCount;
    tweens.push_back(state);
    return Tween(state);
}

Tween TweenSystem::Float(TweenOwner owner, float from, float to, std::function<void(float)> setter, TweenDef def) {
    return Add(
        owner.handle, [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); },
        std::move(def));
}

Tween TweenSystem::Vector(TweenOwner owner, Vec2 from, Vec2 to, std::function<void(Vec2)> setter, TweenDef def) {
    return Add(
        owner.handle, [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); },
        std::move(def));
}

Tween TweenSystem::Scale(GameObject& object, Vec2 to, TweenDef def) {
    ObjectRef target(object);
    return Vector(
        object, object.LocalScale(), to,
        [target](Vec2 v) {
            if (target) target->SetLocalScale(v);
        },
        std::move(def));
}

void TweenSystem::StopAll(TweenOwner owner) {
    for (auto& t : tweens)
        if (t->owner == owner.handle && t->phase == TweenState::Phase::Running) t->phase = TweenState::Phase::Stopped;
}

size_t TweenSystem::RunningCount() const {
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) {
        return t->phase == TweenState::Phase::Running && Alive(t->owner);
    }));
}

void TweenSystem::Step(TweenState& t, double seconds) {
    const TweenDef& def = t.def;
    const bool endless = def.loops < 0;
    const int plays = std::max(def.loops, 1);
    t.elapsed += seconds;

    bool done;
    int play;
    double share;  // of the current play, 0..1
    if (def.duration <= 0) {
        done = true;
        play = plays - 1;
        share = 1;
    } else {
        done = !endless && t.elapsed >= def.duration * plays - kEndSlack;
        if (done) {
            play = plays - 1;
            share = 1;
        } else {
            double position = t.elapsed / def.duration;
            play = static_cast<int>(std::floor(position));
            share = position - play;
        }
    }
    const bool backwards = def.loopMode == LoopMode::Yoyo && play % 2 == 1;
    const float p = static_cast<float>(backwards ? 1 - share : share);
    t.apply(Evaluate(def.ease, p));
    if (def.onUpdate && t.phase == TweenState::Phase::Running) def.onUpdate();
    if (done && t.phase == TweenState::Phase::Running) {
        t.phase = TweenState::Phase::Completed;
        if (def.onComplete) {
            auto onComplete = def.onComplete;  // the callback may start tweens or stop this one
            onComplete();
        }
    }
}

void TweenSystem::LateFrame() {
    // Callbacks may add tweens (they wait for the next frame anyway) or stop any of them; index
    // loop over the ones present now, each held by a local reference while it steps.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> t = tweens[i];
        if (t->phase != TweenState::Phase::Running) continue;
        if (!Alive(t->owner)) {
            t->phase = TweenState::Phase::Stopped;
            continue;
        }
        if (t->createdFrame >= clocks.frameCount) continue;
        double seconds = t->def.unscaledTime ? clocks.unscaledDeltaTime : clocks.deltaTime;
        if (seconds <= 0) continue;  // a frozen clock moves nothing and calls nothing
        Step(*t, seconds);
    }
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& t) {
        if (t->phase == TweenState::Phase::Running) return false;
        Release(*t);
        return true;
    });
}

}  // namespace iv
