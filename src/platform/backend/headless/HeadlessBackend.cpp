#include "platform/backend/headless/HeadlessBackend.h"

namespace iv {

void HeadlessBackend::Frame(Engine& engine, const std::function<void(InputState&)>& feed) {
    // From the frame count, not by adding up 1/60 s, so long runs do not drift.
    ++frames;
    simulated.Advance(static_cast<double>(frames) * kFrameSeconds - simulated.Seconds());
    engine.input().BeginFrame();
    if (inputScript) inputScript->ApplyUntil(simulated.Seconds(), engine.input());
    if (feed) feed(engine.input());
    if (inputHook) inputHook(engine.FrameCount() + 1, engine.input());
    engine.Frame();
}

}  // namespace iv
