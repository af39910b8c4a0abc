// Handle to one tween.
#include "platform/tween/Tween.h"

namespace iv {

bool Tween::IsRunning() const {
    return state && state->phase == TweenState::Phase::Running && HandleTable::Instance().Get(state->owner);
}

void Tween::Stop() {
    // A tween that has already completed keeps its phase, so Completed() stays true.
    if (state && state->phase == TweenState::Phase::Running) state->phase = TweenState::Phase::Stopped;
}

WaitUntil Tween::WaitForCompletion() const {
    // Captures a copy of the handle, which keeps the shared state alive while the routine waits.
    return WaitUntil{[handle = *this] { return handle.Finished(); }};
}

}  // namespace iv
