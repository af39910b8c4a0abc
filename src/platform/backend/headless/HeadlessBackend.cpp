/*
 * Plays one frame: the clock moves first, then script, feed and hook fill the input in that order,
 * so a later one can override an earlier one, and the engine runs last.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace iv {

void HeadlessBackend::Frame(Engine& engine, const std::function<void(InputState&)>& feed) {
    // A hook answer below 1 still counts as one tick, so simulated time moves on.
    frames += tickHook ? std::max<int64_t>(1, tickHook(engine.FrameCount() + 1)) : 1;
    simulated.AdvanceToTick(frames);
    engine.input().BeginFrame();
    if (inputScript) inputScript->ApplyUntil(simulated.Seconds(), engine.input());
    if (feed) feed(engine.input());
    if (inputHook) inputHook(engine.FrameCount() + 1, engine.input());
    engine.Frame();
}

}  // namespace iv
