// Handle to one tween. Copies share the tween; a default-constructed handle is "no tween".
//
//   loadingTween = tweens.Float(*this, 0, 0.2f, [this](float v) { bar->fillAmount = v; });
//   co_await loadingTween.WaitForCompletion();
#pragma once

#include <memory>

#include "platform/time/Routine.h"
#include "platform/tween/TweenState.h"

namespace iv {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> shared) : state(std::move(shared)) {}

    explicit operator bool() const { return state != nullptr; }
    // Still playing: neither completed nor stopped, and its owner is still there.
    bool IsRunning() const;
    // Completed, stopped, owner gone, or no tween at all.
    bool Finished() const { return !IsRunning(); }
    // Played to its end (the completion callback has been called).
    bool Completed() const { return state && state->phase == TweenState::Phase::Completed; }
    // Leaves the value where it is; no completion callback. Safe from inside its own callbacks.
    void Stop();
    // For a routine: resumes once the tween has finished, whether it completed or was stopped.
    WaitUntil WaitForCompletion() const;

private:
    std::shared_ptr<TweenState> state;
};

}  // namespace iv
